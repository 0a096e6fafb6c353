#!/usr/bin/env python3
"""Writes the drawing folder's cursors: the print preview's (drag.cur, busy.cur) and the
drawing control's (the rest), from the pictures and figures below.

Pictures: '.' transparent, 'X' black, 'o' white. Figures are drawn in black on a 32 x 32
canvas and get a white outline, so that they show on any background. Run it in this folder
after changing a cursor.
"""
import math
import struct

SIZE = 32

DRAG = """
...............XX...............
..............XooX..............
.............XooooX.............
............XooooooX............
...........XXXXooXXXX...........
..............XooX..............
..............XooX..............
.......X......XooX......X.......
......XX......XooX......XX......
.....XoX......XooX......XoX.....
....XooXXXXXXXXooXXXXXXXXooX....
...XoooooooooooooooooooooooX....
...XoooooooooooooooooooooooX....
....XooXXXXXXXXooXXXXXXXXooX....
.....XoX......XooX......XoX.....
......XX......XooX......XX......
.......X......XooX......X.......
..............XooX..............
..............XooX..............
...........XXXXooXXXX...........
............XooooooX............
.............XooooX.............
..............XooX..............
...............XX...............
"""

BUSY = """
.......XXXXXXXXXXXXXXXXXX.......
.......XooooooooooooooooX.......
.......XXXXXXXXXXXXXXXXXX.......
........XooooooooooooooX........
........XooooooooooooooX........
........XoXXXXXXXXXXXXoX........
.........XoXXXXXXXXXXoX.........
..........XoXXXXXXXXoX..........
...........XoXXXXXXoX...........
............XoXXXXoX............
.............XoXXoX.............
..............XooX..............
..............XooX..............
.............XooooX.............
............XooXooX.............
...........XooooXoooX...........
..........XooooooXoooX..........
.........XoooooooXooooX.........
........XooooooXXXXooooX........
........XooooXXXXXXXXooX........
........XoXXXXXXXXXXXXoX........
.......XXXXXXXXXXXXXXXXXX.......
.......XooooooooooooooooX.......
.......XXXXXXXXXXXXXXXXXX.......
"""

HAND_OPEN = """
........XX..........
.....XX.XoX.XX......
....XoX.XoX.XoX.....
....XoX.XoX.XoX.....
....XoX.XoX.XoX.XX..
....XoX.XoX.XoX.XoX.
....XoXXXoXXXoX.XoX.
....XoooooooooXXXoX.
.XX.XoooooooooooooX.
.XoXXoooooooooooooX.
.XooXoooooooooooooX.
..XooooooooooooooX..
..XooooooooooooooX..
...XoooooooooooooX..
...XooooooooooooX...
....XoooooooooooX...
....XoooooooooooX...
.....XXXXXXXXXXX....
"""

HAND_CLOSED = """
....................
....................
....................
....................
....................
.....XX.XX.XX.......
....XooXooXooXXX....
....XoooooooooooX...
..XXXoooooooooooX...
.XoooXooooooooooX...
.XooooooooooooooX...
..XooooooooooooX....
..XooooooooooooX....
...XoooooooooooX....
...XooooooooooX.....
....XoooooooooX.....
....XoooooooooX.....
.....XXXXXXXXX......
"""


class Canvas:
    def __init__(self):
        self.px = [['.'] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c='X'):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y0)
        self.line(x1, y0, x1, y1)
        self.line(x1, y1, x0, y1)
        self.line(x0, y1, x0, y0)

    def arc(self, cx, cy, r, a0, a1):
        """Points of the circle from angle a0 to a1 (degrees, counter-clockwise, y up)."""
        steps = max(8, int(abs(a1 - a0) * r / 20))
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.put(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)))

    def arrowhead(self, tip, direction, length=5, half=4):
        """A filled triangle with its tip at tip, pointing along direction (x right, y down)."""
        dx, dy = direction
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        base = (tip[0] - length * dx, tip[1] - length * dy)
        corners = [tip, (base[0] - half * dy, base[1] + half * dx), (base[0] + half * dy, base[1] - half * dx)]
        for y in range(SIZE):
            for x in range(SIZE):
                if inside_triangle((x, y), corners):
                    self.put(x, y)

    def arrow(self, start, tip, length=5, half=4):
        self.line(start[0], start[1], tip[0], tip[1])
        self.arrowhead(tip, (tip[0] - start[0], tip[1] - start[1]), length, half)

    def paste(self, picture, ox, oy):
        for y, row in enumerate(picture.strip('\n').split('\n')):
            for x, c in enumerate(row):
                if c != '.':
                    self.put(ox + x, oy + y, c)

    def outlined(self):
        """The picture with every transparent pixel next to a black one made white."""
        out = [row[:] for row in self.px]
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] != '.':
                    continue
                near = [self.px[v][u] for u in range(x - 1, x + 2) for v in range(y - 1, y + 2)
                        if 0 <= u < SIZE and 0 <= v < SIZE]
                if 'X' in near:
                    out[y][x] = 'o'
        return '\n'.join(''.join(row) for row in out)


def inside_triangle(p, corners):
    def side(a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
    s = [side(corners[i], corners[(i + 1) % 3]) for i in range(3)]
    return all(v >= -0.5 for v in s) or all(v <= 0.5 for v in s)


def magnifier(c, cx, cy, r, handle):
    c.arc(cx, cy, r, 0, 360)
    for k in (-1, 0, 1):
        c.line(cx + r - 2 + k, cy + r - 2 - k, cx + r + handle + k, cy + r + handle - k)


def cross_square():
    c = Canvas()
    c.line(15, 0, 15, 11)
    c.line(15, 19, 15, 31)
    c.line(0, 15, 11, 15)
    c.line(19, 15, 31, 15)
    c.rect(12, 12, 18, 18)
    return c


def zoom():
    c = Canvas()
    magnifier(c, 11, 11, 9, 8)
    c.line(7, 11, 15, 11)
    c.line(11, 7, 11, 15)
    return c


def zoom_window(second):
    c = Canvas()
    c.rect(0, 0, 14, 10)
    magnifier(c, 20, 19, 6, 7)
    if second:
        c.arrow((9, 7), (2, 2), 4, 3)
    return c


def hand(picture, arrows):
    c = Canvas()
    c.paste(picture, 6, 7)
    if arrows == 'sideways':
        c.arrow((5, 16), (0, 16), 4, 3)
        c.arrow((26, 16), (31, 16), 4, 3)
    elif arrows == 'updown':
        c.arrow((15, 5), (15, 0), 4, 3)
        c.arrow((15, 26), (15, 31), 4, 3)
    return c


def zoom_drag():
    c = Canvas()
    c.line(15, 1, 15, 30)
    c.line(16, 1, 16, 30)
    for y, half in ((1, 6), (15, 4), (30, 6)):
        c.line(15 - half, y, 16 + half, y)
    return c


def move(double):
    c = Canvas()
    c.line(15, 2, 15, 29)
    c.line(2, 15, 29, 15)
    for tip, d in (((15, 0), (0, -1)), ((15, 31), (0, 1)), ((0, 15), (-1, 0)), ((31, 15), (1, 0))):
        c.arrowhead(tip, d, 4, 3)
        if double:
            c.arrowhead((tip[0] - 5 * d[0], tip[1] - 5 * d[1]), d, 4, 3)
    return c


def rotate_plan():
    c = Canvas()
    cx, cy, r, a0, a1 = 15, 15, 11, 60, 330
    c.arc(cx, cy, r, a0, a1)
    # At each end an arrowhead along the tangent, pointing away from the arc (y runs down).
    for angle, sign in ((a0, 1), (a1, -1)):
        a = math.radians(angle)
        d = (sign * math.sin(a), sign * math.cos(a))
        end = (cx + r * math.cos(a), cy - r * math.sin(a))
        c.arrowhead((round(end[0] + 3 * d[0]), round(end[1] + 3 * d[1])), d, 5, 4)
    c.line(14, 15, 16, 15)
    c.line(15, 14, 15, 16)
    return c


def move_vertical():
    c = Canvas()
    c.arrow((15, 15), (15, 0), 6, 4)
    c.arrow((15, 15), (15, 31), 6, 4)
    return c


def snap_drag():
    c = Canvas()
    c.rect(12, 12, 19, 19)
    c.arrow((10, 10), (1, 1), 5, 3)
    c.arrow((21, 10), (30, 1), 5, 3)
    c.arrow((10, 21), (1, 30), 5, 3)
    c.arrow((21, 21), (30, 30), 5, 3)
    return c


def cursor(picture, hotspot):
    rows = [r.ljust(SIZE, '.') for r in picture.strip('\n').split('\n')]
    rows += ['.' * SIZE] * (SIZE - len(rows))
    xor_mask = bytearray()
    and_mask = bytearray()
    for row in reversed(rows):  # bottom-up
        x = a = 0
        for ch in row:
            x = (x << 1) | (ch == 'o')
            a = (a << 1) | (ch == '.')
        xor_mask += struct.pack('>I', x)
        and_mask += struct.pack('>I', a)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 1, 0, len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = info + palette + xor_mask + and_mask
    header = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return header + entry + image


CURSORS = {
    'drag.cur': (DRAG, (15, 11)),
    'busy.cur': (BUSY, (15, 11)),
    'cross_square.cur': (cross_square().outlined(), (15, 15)),
    'zoom.cur': (zoom().outlined(), (11, 11)),
    'hand_open.cur': (hand(HAND_OPEN, None).outlined(), (15, 15)),
    'hand_closed.cur': (hand(HAND_CLOSED, None).outlined(), (15, 15)),
    'zoomwin_first.cur': (zoom_window(False).outlined(), (0, 0)),
    'zoomwin_second.cur': (zoom_window(True).outlined(), (1, 1)),
    'rotate_open.cur': (hand(HAND_OPEN, 'sideways').outlined(), (15, 15)),
    'rotate_closed.cur': (hand(HAND_CLOSED, 'sideways').outlined(), (15, 15)),
    'zoom_drag.cur': (zoom_drag().outlined(), (15, 15)),
    'move.cur': (move(False).outlined(), (15, 15)),
    'copy.cur': (move(True).outlined(), (15, 15)),
    'rotate_plan.cur': (rotate_plan().outlined(), (15, 15)),
    'move_vertical.cur': (move_vertical().outlined(), (15, 15)),
    'rotate_tilt.cur': (hand(HAND_CLOSED, 'updown').outlined(), (15, 15)),
    'snap_drag.cur': (snap_drag().outlined(), (15, 15)),
}

if __name__ == '__main__':
    for name, (picture, hotspot) in CURSORS.items():
        with open(name, 'wb') as f:
            f.write(cursor(picture, hotspot))
