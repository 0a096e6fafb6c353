#!/usr/bin/env python3
"""Draws the hint window's pen picture (pen.png): a pencil lying from the lower
left to the upper right, 14 x 14 pixels, RGBA, smoothed by 4 x 4 samples a pixel.

    python3 make_pen_png.py pen.png
"""
import math
import struct
import sys
import zlib

SIZE = 14
SAMPLES = 4

# Along the pencil from its point (0) to its end (LENGTH), with the colour of
# each section; the half width of the body.
START = (1.5, 12.5)
END = (12.5, 1.5)
HALF_WIDTH = 2.2
SECTIONS = [  # (end of the section, RGB)
    (1.6, (40, 40, 40)),      # lead
    (4.2, (222, 184, 135)),   # sharpened wood
    (11.6, (245, 190, 30)),   # painted body
    (13.2, (150, 150, 160)),  # ferrule
    (15.6, (230, 120, 130)),  # eraser
]
OUTLINE = (70, 60, 40)


def pencil_colour(px, py):
    """RGB of the point, or None outside the pencil."""
    ax, ay = START
    dx, dy = END[0] - ax, END[1] - ay
    length = math.hypot(dx, dy) * 1.0
    ux, uy = dx / length, dy / length
    # Position along the axis (scaled to the pencil's length) and across it.
    along = ((px - ax) * ux + (py - ay) * uy) * SECTIONS[-1][0] / length
    across = abs(-(px - ax) * uy + (py - ay) * ux)
    if along < 0 or along > SECTIONS[-1][0]:
        return None
    tip = SECTIONS[1][0]
    half = HALF_WIDTH * min(1.0, along / tip)
    if across > half:
        return None
    if across > half - 0.6 and along > tip:
        return OUTLINE
    for end, colour in SECTIONS:
        if along <= end:
            return colour
    return None


def pixel(x, y):
    """RGBA of a pixel: the mean of its samples, coverage as alpha."""
    total = [0, 0, 0]
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            colour = pencil_colour(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
            if colour:
                hits += 1
                total = [t + c for t, c in zip(total, colour)]
    if not hits:
        return (0, 0, 0, 0)
    return tuple(t // hits for t in total) + (255 * hits // (SAMPLES * SAMPLES),)


def png_bytes():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + bytes(v for x in range(SIZE) for v in pixel(x, y)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "pen.png", "wb") as out:
        out.write(png_bytes())
