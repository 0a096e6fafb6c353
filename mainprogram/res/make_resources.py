#!/usr/bin/env python3
"""Draws the main program's pictures: the program icon (tavdesign.ico, 32 and
16 pixels), the tiny icon (tiny.ico, 8 pixels) and the two logo pictures of
the view area (logo1016.png, logo1017.png).

    python3 make_resources.py <output folder>
"""
import os
import struct
import sys
import zlib

BLUE = (213, 153, 36)   # BGR of the tab colour
WHITE = (255, 255, 255)


def icon_pixel(size, x, y):
    """BGRA: a blue rounded square with a white "T"."""
    edge = size / 8
    inside = edge <= x + 0.5 <= size - edge and edge <= y + 0.5 <= size - edge
    if not inside:
        return (0, 0, 0, 0)
    bar = size * 0.25 <= y + 0.5 <= size * 0.38 and size * 0.22 <= x + 0.5 <= size * 0.78
    stem = abs(x + 0.5 - size / 2) <= size * 0.08 and size * 0.25 <= y + 0.5 <= size * 0.78
    if bar or stem:
        return WHITE + (255,)
    return BLUE + (255,)


def icon_image(size):
    rows = []
    for y in reversed(range(size)):
        rows.append(b"".join(struct.pack("4B", *icon_pixel(size, x, y)) for x in range(size)))
    xor = b"".join(rows)
    mask = b"\0" * ((size + 31) // 32 * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def icon_file(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def png_file(width, height, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def logo_pixel(width, height):
    """RGB: three blue bars of rising height on white (white is transparent)."""
    def pixel(x, y):
        for i in range(3):
            left = 4 + i * (width - 8) // 3
            right = left + (width - 8) // 3 - 4
            top = height - 4 - (i + 1) * (height - 8) // 3
            if left <= x < right and top <= y < height - 4:
                return (36, 153, 213)
        return (255, 255, 255)
    return pixel


if __name__ == "__main__":
    folder = sys.argv[1]
    with open(os.path.join(folder, "tavdesign.ico"), "wb") as f:
        f.write(icon_file([32, 16]))
    with open(os.path.join(folder, "tiny.ico"), "wb") as f:
        f.write(icon_file([8]))
    with open(os.path.join(folder, "logo1016.png"), "wb") as f:
        f.write(png_file(48, 40, logo_pixel(48, 40)))
    with open(os.path.join(folder, "logo1017.png"), "wb") as f:
        f.write(png_file(40, 30, logo_pixel(40, 30)))
