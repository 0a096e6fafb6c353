#!/usr/bin/env python3
"""Reads every BMP that the diagram tests left in a folder: each must be an uncompressed 24-bit
bottom-up BMP whose rows are padded to 4 bytes with zero bytes, Pillow must read it as RGB of the
size its .expect file gives ("size W H"), and its pixels must show the golden PNG the .expect file
names ("golden PATH", cut at "origin X Y") within the tests' tolerance."""
import pathlib
import struct
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[3]
sys.path.insert(0, str(SOURCE / "tests" / "support"))
import output_check  # noqa: E402

# As the tests compare pictures: a channel may differ by 24, and 1 % of the pixels may differ more.
TOLERANCE = 24
MAX_FRACTION = 0.01


def read_fields(expect_path):
    fields = {}
    for line in expect_path.read_text().splitlines():
        words = line.split(maxsplit=1)
        if len(words) == 2:
            fields[words[0]] = words[1]
    return fields


def check_layout(bmp_path, data, size):
    """The file's own bytes: header fields, the padding rule and zero padding bytes."""
    name = bmp_path.name
    if len(data) < 54 or data[:2] != b"BM":
        return [f"{name}: no BMP header"]
    file_size, offset = struct.unpack_from("<I4xI", data, 2)
    header, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    problems = []
    if (width, height) != size:
        problems.append(f"{name}: {width} x {height}, expected {size[0]} x {size[1]}")
    if bits != 24 or compression != 0 or planes != 1 or header < 40:
        problems.append(f"{name}: {bits} bits, compression {compression}, planes {planes}")
    stride = (width * 3 + 3) // 4 * 4
    if stride % 4 != 0 or file_size != len(data) or len(data) != offset + stride * abs(height):
        problems.append(f"{name}: {len(data)} bytes, header says {file_size}, rows of {stride} give "
                        f"{offset + stride * abs(height)}")
        return problems
    padding = stride - width * 3
    if padding and any(data[offset + r * stride + width * 3: offset + (r + 1) * stride] != b"\0" * padding
                       for r in range(abs(height))):
        problems.append(f"{name}: padding bytes not zero")
    return problems


def check(expect_path):
    bmp_path = expect_path.with_suffix(".bmp")
    size, _ = output_check.read_expect(expect_path)
    fields = read_fields(expect_path)
    if not bmp_path.exists():
        return [f"{bmp_path.name}: missing"]
    problems = check_layout(bmp_path, bmp_path.read_bytes(), size)
    if problems:
        return problems
    from PIL import Image, ImageChops

    with Image.open(bmp_path) as bmp:
        if bmp.format != "BMP" or bmp.mode != "RGB" or bmp.size != size:
            return [f"{bmp_path.name}: Pillow reads {bmp.format} {bmp.mode} {bmp.size}"]
        left, top = (int(v) for v in fields.get("origin", "0 0").split())
        golden_path = SOURCE / fields["golden"].replace("\\", "/")
        with Image.open(golden_path) as golden:
            part = golden.convert("RGB").crop((left, top, left + size[0], top + size[1]))
        difference = ImageChops.difference(bmp.convert("RGB"), part)
        worst = difference.split()
        over = sum(1 for px in zip(*(band.getdata() for band in worst)) if max(px) > TOLERANCE)
        if over > MAX_FRACTION * size[0] * size[1]:
            return [f"{bmp_path.name}: {over} pixels differ from {golden_path.name}"]
    return []


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "diagram BMP files"))
