#!/usr/bin/env python3
"""Writes the picture fixtures of the picture tests and, beside each, the
pixels Pillow decodes from it (NAME.expected: width and height, then one
line per picture row, top row first, of RRGGBB values). Pillow writes what
it can (BMP of 1, 8 and 24 bits, GIF87a pictures, one of them interlaced);
the rest is written byte by byte here, GIF data with an LZW encoder of this
script's own. Run it in this folder with a Python that has Pillow."""

import struct

from PIL import Image


def palette(count, seed):
    return [((i * 37 + seed) % 256, (i * 91 + seed * 3) % 256, (i * 53 + seed * 7) % 256) for i in range(count)]


def pattern(width, height, colours):
    # Runs and repeats, so the encoder meets long strings and reused codes.
    return [[((x // 3) + (y * 7) + (x * y) % 5) % colours for x in range(width)] for y in range(height)]


def write_expected(name):
    picture = Image.open(name).convert("RGB")
    width, height = picture.size
    with open(name + ".expected", "w") as out:
        out.write("%d %d\n" % (width, height))
        for y in range(height):
            out.write(" ".join("%02X%02X%02X" % picture.getpixel((x, y)) for x in range(width)) + "\n")


def pillow_picture(name, rows, table, **options):
    if table is None:
        picture = Image.new("RGB", (len(rows[0]), len(rows)))
        picture.putdata([pixel for row in rows for pixel in row])
    else:
        picture = Image.new("P", (len(rows[0]), len(rows)))
        picture.putpalette([channel for colour in table for channel in colour])
        picture.putdata([index for row in rows for index in row])
    if options.pop("bilevel", False):
        picture = picture.convert("1")
    picture.save(name, **options)
    write_expected(name)


def pack_row(row, bits):
    data = bytearray()
    if bits == 24:
        for (r, g, b) in row:
            data += bytes([b, g, r])
    else:
        per_byte = 8 // bits
        for start in range(0, len(row), per_byte):
            value = 0
            for k in range(per_byte):
                index = row[start + k] if start + k < len(row) else 0
                value |= index << (8 - bits * (k + 1))
            data.append(value)
    while len(data) % 4:
        data.append(0)
    return bytes(data)


def write_bmp(name, rows, bits, table, core=False, used=None):
    width, height = len(rows[0]), len(rows)
    pixels = b"".join(pack_row(row, bits) for row in reversed(rows))
    if core:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
        colours = b"".join(bytes([b, g, r]) for (r, g, b) in table)
    else:
        count = len(table)
        header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                             count if used is None else used, 0)
        colours = b"".join(bytes([b, g, r, 0]) for (r, g, b) in table)
    body = header + colours + pixels
    head = b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + len(header) + len(colours))
    with open(name, "wb") as out:
        out.write(head + body)
    write_expected(name)


class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.value = 0
        self.bits = 0

    def write(self, code, width):
        self.value |= code << self.bits
        self.bits += width
        while self.bits >= 8:
            self.data.append(self.value & 0xFF)
            self.value >>= 8
            self.bits -= 8

    def flush(self):
        if self.bits:
            self.data.append(self.value & 0xFF)
        return bytes(self.data)


def lzw(indexes, minimum):
    clear, end = 1 << minimum, (1 << minimum) + 1
    width, next_code = minimum + 1, end + 1
    table = {bytes([i]): i for i in range(clear)}
    out = BitWriter()
    out.write(clear, width)
    current = bytes([indexes[0]])
    for index in indexes[1:]:
        extended = current + bytes([index])
        if extended in table:
            current = extended
            continue
        out.write(table[current], width)
        # The decoder adds this code's string one code later, and widens
        # when its next free code reaches the width's limit.
        if next_code == (1 << width) and width < 12:
            width += 1
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
        current = bytes([index])
    out.write(table[current], width)
    if next_code == (1 << width) and width < 12:
        width += 1
    out.write(end, width)
    return out.flush()


def sub_blocks(data):
    out = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out + b"\x00")


def interlace_order(height):
    order = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        order += list(range(start, height, step))
    return order


def write_gif(name, rows, table, version=b"GIF87a", interlaced=False, extension=b"", local=False,
              signature=None):
    width, height = len(rows[0]), len(rows)
    bits = max(1, (len(table) - 1).bit_length())
    entries = table + [(0, 0, 0)] * ((1 << bits) - len(table))
    minimum = max(2, bits)
    order = interlace_order(height) if interlaced else range(height)
    indexes = [i for y in order for i in rows[y]]
    screen = struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0)
    colours = b"".join(bytes(c) for c in entries)
    packed = (0x40 if interlaced else 0) | (0x80 | (bits - 1) if local else 0)
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, packed)
    if local:
        image += colours
    data = (signature or version) + screen + colours + extension + image + bytes([minimum]) + \
        sub_blocks(lzw(indexes, minimum)) + b";"
    with open(name, "wb") as out:
        out.write(data)
    if signature is None:
        write_expected(name)


def record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)


def write_wmf(name, placeable=True):
    # A 2000 x 1000 window, a black brush and the left half filled.
    records = (record(0x020B, 0, 0) + record(0x020C, 1000, 2000) +
               struct.pack("<IHHIH", 7, 0x02FC, 0, 0, 0) + record(0x012D, 0) +
               record(0x041B, 1000, 1000, 0, 0) + record(0x0000))
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(records)) // 2, 1, 7, 0)
    data = header + records
    if placeable:
        head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 2000, 1000, 1440, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", head):
            checksum ^= word
        data = head + struct.pack("<H", checksum) + data
    with open(name, "wb") as out:
        out.write(data)


def main():
    two = [(0, 0, 0), (255, 255, 255)]
    sixteen = palette(16, 1)
    full = palette(256, 2)
    pillow_picture("bits1.bmp", pattern(13, 5, 2), two, bilevel=True)
    pillow_picture("bits8.bmp", pattern(9, 4, 256), full)
    rgb = [[((x * 40) % 256, (y * 60) % 256, (x * y * 13) % 256) for x in range(5)] for y in range(3)]
    pillow_picture("bits24.bmp", rgb, None)
    pillow_picture("pillow2.gif", [[0, 1, 1], [1, 0, 0]], two, interlace=False, optimize=False)
    pillow_picture("colours.gif", pattern(40, 30, 256), full, interlace=False, optimize=False)
    pillow_picture("interlaced.gif", pattern(17, 21, 16), sixteen, interlace=True, optimize=False)
    write_bmp("bits4.bmp", pattern(7, 6, 16), 4, sixteen, used=0)
    write_bmp("used0.bmp", pattern(9, 4, 256), 8, full, used=0)
    write_bmp("core8.bmp", pattern(6, 3, 256), 8, full, core=True)
    write_gif("small.gif", [[0, 1, 1], [1, 0, 0]], two)
    write_gif("encoded.gif", pattern(61, 45, 64), palette(64, 5), interlaced=True)
    control = b"\x21\xF9\x04\x01\x00\x00\x01\x00"
    write_gif("control.gif", [[0, 1], [1, 0]], two, version=b"GIF89a", extension=control)
    write_gif("local.gif", [[0, 1], [1, 0]], two, local=True)
    write_gif("gip.gif", [[0, 1], [1, 0]], two, signature=b"GIP87a")
    for name, size, colour in (("wide100x50.png", (100, 50), (200, 30, 30)),
                               ("wide400x200.png", (400, 200), (30, 30, 200)),
                               ("small60x40.png", (60, 40), (30, 160, 30))):
        Image.new("RGB", size, colour).save(name)
    write_wmf("halves.wmf")
    write_wmf("plain.wmf", placeable=False)


if __name__ == "__main__":
    main()
