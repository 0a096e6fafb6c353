#!/usr/bin/python3
"""Writes poly_xy_cases.txt: random simple polygons with expected values computed by shapely.

Run it (Debian's python3-shapely is needed) to regenerate the committed fixture:
    core/geometry/polygon/tests/data/gen_poly_xy_cases.py
The tests read only the text file. Coordinates are rounded to 4 decimals before the expected
values are computed, so the test sees exactly the polygons the oracle measured.

Record lines, one case after another:
    case ID KIND               KIND: convex (both polygons convex), star (star-shaped, maybe
                               concave) or snake (a widened random polyline: concave)
    A N x1 y1 ... xN yN        first polygon (either orientation)
    B N x1 y1 ...              second polygon
    area AREA_A                area of A
    areab AREA_B               area of B
    ccw 1|0                    1 when A runs counter-clockwise
    overlap 1|0                the polygons intersect
    common AREA                area of the intersection (convex cases, and the other cases whose
                               intersection one walk along both borders can trace)
    inter AREA                 area of the intersection (every case)
    pt X Y CODE                inside code of a point in A: 0 outside, 1 border, 2 inside
    seg X1 Y1 X2 Y2 LEN        length of the segment's part inside A (border included)
"""
import math
import os
import random

from shapely.geometry import LineString, MultiPoint, Point, Polygon
from shapely.geometry.polygon import orient

CASES = 1000
# Snake cases follow the others, drawn from a random sequence of their own so that the earlier
# cases stay as they were.
SNAKE_CASES = 200
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "poly_xy_cases.txt")


def r4(v):
    return round(v, 4)


def star(rng):
    n = rng.randint(3, 12)
    cx, cy = rng.uniform(2, 8), rng.uniform(2, 8)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    pts = [(r4(cx + rng.uniform(0.5, 4) * math.cos(a)), r4(cy + rng.uniform(0.5, 4) * math.sin(a))) for a in angles]
    return pts


def convex(rng):
    cx, cy = rng.uniform(2, 8), rng.uniform(2, 8)
    cloud = [(cx + rng.uniform(-3, 3), cy + rng.uniform(-3, 3)) for _ in range(rng.randint(3, 14))]
    hull = MultiPoint(cloud).convex_hull
    if hull.geom_type != "Polygon":
        return None
    return [(r4(x), r4(y)) for x, y in list(hull.exterior.coords)[:-1]]


def snake(rng):
    """A polyline of 3 to 6 random steps widened with mitred corners and flat ends."""
    x, y = rng.uniform(2, 8), rng.uniform(2, 8)
    path = [(x, y)]
    heading = rng.uniform(0, 2 * math.pi)
    for _ in range(rng.randint(3, 6)):
        heading += rng.uniform(-2.2, 2.2)
        step = rng.uniform(1, 3)
        x, y = x + step * math.cos(heading), y + step * math.sin(heading)
        path.append((x, y))
    shape = LineString(path).buffer(rng.uniform(0.2, 0.6), cap_style=2, join_style=2, mitre_limit=3)
    if shape.geom_type != "Polygon" or shape.interiors:
        return None
    return [(r4(x), r4(y)) for x, y in list(orient(shape).exterior.coords)[:-1]]


def usable(pts):
    """A simple polygon whose vertices are apart and whose edges do not run back."""
    if pts is None or len(pts) < 3:
        return False
    poly = Polygon(pts)
    if not poly.is_valid or poly.area < 0.05:
        return False
    ring = poly.exterior
    n = len(pts)
    for i in range(n):
        # No vertex close to an edge it does not belong to, no nearly straight or spiky corner.
        p = Point(pts[i])
        for j in range(n):
            if j in (i, (i - 1) % n):
                continue
            if LineString([pts[j], pts[(j + 1) % n]]).distance(p) < 1e-3:
                return False
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        ux, uy = b[0] - a[0], b[1] - a[1]
        vx, vy = c[0] - b[0], c[1] - b[1]
        lu, lv = math.hypot(ux, uy), math.hypot(vx, vy)
        if lu < 1e-3 or lv < 1e-3:
            return False
        if abs((ux * vy - uy * vx) / (lu * lv)) < 1e-3:
            return False
    return ring.is_simple


def crossings(edge, ring):
    x = LineString(edge).intersection(ring)
    if x.is_empty:
        return 0
    return len(x.geoms) if hasattr(x, "geoms") else 1


def traceable(a, b, common):
    """The common region is one piece without holes and no edge of either polygon crosses the
    other's outline twice: the cases in which one walk along both borders traces the region."""
    if not common.is_empty and (common.geom_type != "Polygon" or common.interiors):
        return False
    for p, q in ((a, b), (b, a)):
        ring = Polygon(q).exterior
        if any(crossings([p[i], p[(i + 1) % len(p)]], ring) > 1 for i in range(len(p))):
            return False
    return True


def polygon(rng, kind):
    while True:
        pts = {"convex": convex, "star": star, "snake": snake}[kind](rng)
        if usable(pts):
            if rng.random() < 0.5:
                pts.reverse()
            return pts


def fmt(pts):
    return " ".join("%.4f %.4f" % p for p in pts)


def main():
    rng = random.Random(20261212)
    snakeRng = random.Random(20261213)
    lines = []
    for case in range(CASES + SNAKE_CASES):
        if case >= CASES:
            rng = snakeRng
            kind = "snake"
        else:
            kind = "convex" if case % 2 == 0 else "star"
        a = polygon(rng, kind)
        b = polygon(rng, kind)
        pa, pb = Polygon(a), Polygon(b)
        lines.append("case %d %s" % (case, kind))
        lines.append("A %d %s" % (len(a), fmt(a)))
        lines.append("B %d %s" % (len(b), fmt(b)))
        lines.append("area %.12f" % pa.area)
        lines.append("areab %.12f" % pb.area)
        lines.append("ccw %d" % (1 if pa.exterior.is_ccw else 0))
        lines.append("overlap %d" % (1 if pa.intersects(pb) else 0))
        common = pa.intersection(pb)
        if kind == "convex" or traceable(a, b, common):
            lines.append("common %.12f" % common.area)
        lines.append("inter %.12f" % common.area)
        minx, miny, maxx, maxy = pa.bounds
        written = 0
        while written < 6:
            p = (r4(rng.uniform(minx - 1, maxx + 1)), r4(rng.uniform(miny - 1, maxy + 1)))
            d = pa.exterior.distance(Point(p))
            if d < 1e-3:
                continue
            lines.append("pt %.4f %.4f %d" % (p[0], p[1], 2 if pa.contains(Point(p)) else 0))
            written += 1
        v = a[rng.randrange(len(a))]
        lines.append("pt %.4f %.4f 1" % v)
        k = rng.randrange(len(a))
        m = ((a[k][0] + a[(k + 1) % len(a)][0]) / 2, (a[k][1] + a[(k + 1) % len(a)][1]) / 2)
        lines.append("pt %.6f %.6f 1" % m)
        for _ in range(2):
            s = [(r4(rng.uniform(minx - 1, maxx + 1)), r4(rng.uniform(miny - 1, maxy + 1))) for _ in range(2)]
            length = LineString(s).intersection(pa).length
            lines.append("seg %.4f %.4f %.4f %.4f %.12f" % (s[0][0], s[0][1], s[1][0], s[1][1], length))
    with open(OUT, "w") as f:
        f.write("# Generated by gen_poly_xy_cases.py; expected values from shapely.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
