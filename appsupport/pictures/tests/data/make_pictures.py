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


def raw(function, payload):
    """A record of the payload's words (padded to a word)."""
    if len(payload) % 2:
        payload += b"\0"
    return struct.pack("<IH", 3 + len(payload) // 2, function) + payload


def words(*values):
    return b"".join(struct.pack("<H", value & 0xFFFF) for value in values)


def colour(r, g, b):
    return bytes([r, g, b, 0])


def dib24(width, height, rgb):
    """A packed 24-bit DIB of one colour."""
    row = bytes([rgb[2], rgb[1], rgb[0]]) * width
    row += b"\0" * (-len(row) % 4)
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(row) * height, 0, 0, 0, 0) + row * height


def placeable_wmf(name, records, objects, box):
    """A placeable metafile of the records (the end record added)."""
    records += raw(0x0000, b"")
    largest, at = 0, 0
    while at < len(records):
        size = struct.unpack_from("<I", records, at)[0]
        largest, at = max(largest, size), at + 2 * size
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *box, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(records)) // 2, objects, largest, 0)
    with open(name, "wb") as out:
        out.write(head + struct.pack("<H", checksum) + header + records)


SRCCOPY = (0x0020, 0x00CC)
PATCOPY = (0x0021, 0x00F0)


def brush(rgb):
    return raw(0x02FC, words(0) + colour(*rgb) + words(0))


def write_records_wmf(name):
    """One metafile with a record of each kind the player is given, each
    painting its own place of a 400 x 200 window in its own colour; the
    tests look at those places. Objects: 0 null pen, 1 black pen, 2 brush,
    3 region then pattern brush, 4 brush then font, 5 palette, 6 brush."""
    r = raw(0x001E, b"")                                        # SaveDC
    r += raw(0x020B, words(0, 0)) + raw(0x020C, words(200, 400))
    r += raw(0x02FA, words(5, 0, 0) + colour(0, 0, 0))          # null pen: 0
    r += raw(0x012D, words(0))
    r += brush((255, 0, 0)) + raw(0x012D, words(1))              # red brush: 1
    r += raw(0x041B, words(50, 50, 10, 10))                     # Rectangle
    r += brush((0, 255, 0)) + raw(0x012D, words(2)) + raw(0x01F0, words(1))
    r += raw(0x0418, words(50, 100, 10, 60))                    # Ellipse
    r += brush((0, 0, 255)) + raw(0x012D, words(1)) + raw(0x01F0, words(2))
    r += raw(0x0324, words(4, 110, 10, 150, 10, 150, 50, 110, 50))  # Polygon
    r += brush((255, 255, 0)) + raw(0x012D, words(2)) + raw(0x01F0, words(1))
    r += raw(0x0538, words(2, 4, 4, 160, 10, 190, 10, 190, 50, 160, 50,
                           200, 10, 230, 10, 230, 50, 200, 50))  # PolyPolygon
    r += raw(0x02FA, words(0, 5, 0) + colour(0, 0, 0)) + raw(0x012D, words(1))  # black pen: 1
    r += raw(0x0325, words(2, 240, 30, 280, 30))                # Polyline
    r += raw(0x0214, words(150, 10)) + raw(0x0213, words(150, 100))  # MoveTo, LineTo
    r += raw(0x012D, words(0))
    region = words(0, 6, 0, 0, 34, 1, 2, 290, 10, 330, 50) + words(2, 10, 50, 290, 330, 2)
    r += raw(0x06FF, region)                                    # region: 3
    r += brush((255, 0, 255))                                   # magenta brush: 4
    r += raw(0x0228, words(4, 3))                               # FillRegion
    r += raw(0x01F0, words(3)) + raw(0x01F0, words(4))
    r += raw(0x0F43, words(*SRCCOPY, 0, 1, 2, 0, 0, 40, 40, 10, 340) + dib24(2, 1, (0, 255, 255)))
    r += raw(0x0940, words(*SRCCOPY, 0, 0, 20, 20, 60, 10) + dib24(20, 20, (128, 128, 0)))
    r += raw(0x0940, words(*PATCOPY, 0, 0, 0, 20, 20, 60, 40))  # PatBlt with the yellow brush
    r += raw(0x0D33, words(0, 20, 0, 0, 0, 20, 20, 60, 70) + dib24(20, 20, (0, 0, 128)))
    r += raw(0x0B41, words(*SRCCOPY, 1, 1, 0, 0, 20, 20, 60, 100) + dib24(1, 1, (128, 0, 128)))
    r += raw(0x0142, words(5, 0) + dib24(8, 8, (0, 128, 128)))  # pattern brush: 3
    r += raw(0x012D, words(3)) + raw(0x041B, words(80, 150, 60, 130))
    face = b"Liberation Sans\0"
    font = words(0xFFEC, 0, 0, 0, 700) + bytes([0, 0, 0, 0, 0, 0, 3, 0]) + face
    r += raw(0x02FB, font) + raw(0x012D, words(4))              # font: 4
    r += raw(0x0209, colour(0, 0, 0)) + raw(0x0102, words(1))   # text colour, transparent
    r += raw(0x0521, words(2) + b"Tt" + words(100, 10))         # TextOut
    r += raw(0x0201, colour(255, 128, 0))                       # orange background
    r += raw(0x0A32, words(100, 70, 2, 2, 70, 100, 130, 125) + b"Tt" + words(12, 12))
    r += raw(0x00F7, words(0x300, 2) + colour(1, 2, 3) + colour(4, 5, 6))  # palette: 5
    r += raw(0x0234, words(5)) + raw(0x0035, b"") + raw(0x0037, words(0, 1) + colour(7, 8, 9))
    r += raw(0x0626, words(15, 8) + b"checked\0")              # a comment escape
    r += brush((255, 0, 0)) + raw(0x012D, words(6))             # red brush: 6
    r += raw(0x061C, words(10, 10, 140, 230, 100, 190))         # RoundRect
    r += raw(0x081A, words(100, 260, 100, 260, 140, 280, 100, 240))  # Pie, whole
    r += raw(0x0830, words(100, 300, 100, 300, 140, 320, 100, 280))  # Chord, whole
    r += raw(0x012D, words(1)) + raw(0x0817, words(100, 360, 100, 360, 140, 380, 100, 340))  # Arc
    r += raw(0x001E, b"") + raw(0x0416, words(190, 380, 150, 340))  # SaveDC, IntersectClipRect
    r += raw(0x041B, words(199, 399, 140, 330)) + raw(0x0127, words(0xFFFF))  # clipped, RestoreDC -1
    r += raw(0x041F, colour(0, 0, 255) + words(195, 395))      # SetPixel
    r += raw(0x0127, words(0xFFFF))
    placeable_wmf(name, r, 7, (0, 0, 400, 200))


def write_damaged_wmfs():
    """The records that made the system's player fail, each in a metafile of
    its own named after it: an object index far past the table on select and
    on delete, and polygon sets declaring more polygons or points than their
    record holds."""
    start = raw(0x020B, words(0, 0)) + raw(0x020C, words(1000, 2000)) + brush((0, 0, 0))
    square = words(0, 0, 1000, 0, 1000, 1000, 0, 1000)
    box = (0, 0, 2000, 1000)
    placeable_wmf("select_past_table.wmf", start + raw(0x012D, words(0x8000)), 1, box)
    placeable_wmf("delete_past_table.wmf", start + raw(0x012D, words(0)) + raw(0x01F0, words(0x8000)), 1, box)
    placeable_wmf("polypolygon_more_polygons.wmf",
                  start + raw(0x012D, words(0)) + raw(0x0538, words(0x4000, 4, 4) + square + square), 1, box)
    placeable_wmf("polypolygon_more_points.wmf",
                  start + raw(0x012D, words(0)) + raw(0x0538, words(2, 4, 0x7FFF) + square + square), 1, box)


def write_bitfields_bmp(name, rows):
    """A 16-bit BMP of 5-6-5 colour masks (rows of 0xRRGGBB of full or no
    channels, which every conversion keeps)."""
    width, height = len(rows[0]), len(rows)
    def pixel(value):
        red, green, blue = value >> 16 & 255, value >> 8 & 255, value & 255
        return struct.pack("<H", (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3)
    pixels = b""
    for row in reversed(rows):
        data = b"".join(pixel(v) for v in row)
        pixels += data + b"\0" * (-len(data) % 4)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 3, len(pixels), 2835, 2835, 0, 0)
    body = header + masks + pixels
    with open(name, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + len(header) + len(masks)) + body)
    write_expected(name)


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
    write_records_wmf("records.wmf")
    write_damaged_wmfs()
    full_colours = [0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00, 0x00FFFF]
    write_bitfields_bmp("bitfields16.bmp", [[full_colours[(x + 2 * y) % 7] for x in range(5)] for y in range(3)])


if __name__ == "__main__":
    main()
