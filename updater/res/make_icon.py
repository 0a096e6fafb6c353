#!/usr/bin/env python3
"""Draws the update manager's icon (ruvex.ico, 32 pixels): a blue disc with a
white downward arrow.

    python3 make_icon.py <output folder>
"""
import os
import struct
import sys

SIZE = 32
BLUE = (239, 174, 0)  # BGR of the progress bar's fill
WHITE = (255, 255, 255)


def pixel(x, y):
    """BGRA of one pixel."""
    cx = cy = SIZE / 2
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > (SIZE / 2 - 1) ** 2:
        return (0, 0, 0, 0)
    shaft = 13 <= x < 19 and 6 <= y < 18
    head = 18 <= y < 26 and abs(x + 0.5 - cx) <= 26 - y
    return (*(WHITE if shaft or head else BLUE), 255)


def icon():
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up rows
        rows.append(b"".join(bytes(pixel(x, y)) for x in range(SIZE)))
    mask = b"\0" * (SIZE * 4)  # AND mask, 32-bit rows; alpha decides
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = header + b"".join(rows) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    return directory + image


if __name__ == "__main__":
    with open(os.path.join(sys.argv[1], "ruvex.ico"), "wb") as out:
        out.write(icon())
