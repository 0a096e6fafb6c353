#!/usr/bin/env python3
"""Draws the information icon of the message windows (info.ico): a blue disc
with a white "i", 32 x 32 pixels, 32-bit with an alpha channel.

    python3 make_info_icon.py info.ico
"""
import math
import struct
import sys

SIZE = 32


def pixel(x, y):
    """BGRA of the pixel whose centre is (x + 0.5, y + 0.5)."""
    cx = cy = SIZE / 2
    px, py = x + 0.5, y + 0.5
    r = math.hypot(px - cx, py - cy)
    if r > 15:
        return (0, 0, 0, 0)
    dot = math.hypot(px - cx, py - 9.5) <= 2.5
    stem = abs(px - cx) <= 2 and 14 <= py <= 25
    foot = abs(px - cx) <= 4.5 and 23 <= py <= 25
    if dot or stem or foot:
        return (255, 255, 255, 255)
    shade = int(40 * (1 - r / 15))
    return (200 + shade // 2, 110 + shade, 20, 255)


def icon_bytes():
    rows = []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        rows.append(b"".join(struct.pack("4B", *pixel(x, y)) for x in range(SIZE)))
    xor = b"".join(rows)
    mask_row = (SIZE + 31) // 32 * 4
    mask = b"\0" * (mask_row * SIZE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
