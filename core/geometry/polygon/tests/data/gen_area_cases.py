#!/usr/bin/python3
"""Writes area_cases.txt: random pairs of areas (an outline and 0 to 2 holes each) with the areas of
their intersection, union and difference computed by shapely.

Run it (Debian's python3-shapely is needed) to regenerate the committed fixture:
    core/geometry/polygon/tests/data/gen_area_cases.py
The tests read only the text file. Coordinates are rounded to 4 decimals before the expected values
are computed, so the test sees exactly the areas the oracle measured. The pairs are in general
position: no vertex of one area lies within 1e-3 of the other area's rings, so that no crossing
falls within the engine's point tolerance of a vertex.

Record lines, one case after another:
    case ID KIND          KIND: convex, star or snake (how the outlines were made)
    A N x1 y1 ... xN yN   outline of the first area (either orientation)
    AH N x1 y1 ...        a hole of the first area (0 to 2 lines)
    B N ...               outline of the second area
    BH N ...              a hole of the second area
    area AREA_A AREA_B    the two areas
    inter AREA            area of A intersected with B
    union AREA            area of their union
    diff AREA             area of A minus B
"""
import math
import os
import random

from shapely.geometry import LineString, MultiPoint, Point, Polygon
from shapely.geometry.polygon import orient

# A simple ring whose vertices are apart, with no vertex near an edge it does not belong to and no
# nearly straight or spiky corner: the test of the older fixture's generator.
from gen_poly_xy_cases import usable

CASES = 500
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "area_cases.txt")


def r4(v):
    return round(v, 4)


def star(rng, cx, cy, scale):
    n = rng.randint(3, 14)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    return [(r4(cx + scale * rng.uniform(0.4, 1.0) * math.cos(a)), r4(cy + scale * rng.uniform(0.4, 1.0) * math.sin(a)))
            for a in angles]


def convex(rng, cx, cy, scale):
    cloud = [(cx + rng.uniform(-scale, scale), cy + rng.uniform(-scale, scale)) for _ in range(rng.randint(3, 14))]
    hull = MultiPoint(cloud).convex_hull
    if hull.geom_type != "Polygon":
        return None
    return [(r4(x), r4(y)) for x, y in list(hull.exterior.coords)[:-1]]


def snake(rng, cx, cy, scale):
    """A polyline of 2 to 4 random steps widened with mitred corners and flat ends."""
    x, y = cx, cy
    path = [(x, y)]
    heading = rng.uniform(0, 2 * math.pi)
    for _ in range(rng.randint(2, 4)):
        heading += rng.uniform(-2.0, 2.0)
        step = rng.uniform(0.4, 0.9) * scale
        x, y = x + step * math.cos(heading), y + step * math.sin(heading)
        path.append((x, y))
    shape = LineString(path).buffer(rng.uniform(0.15, 0.35) * scale, cap_style=2, join_style=2, mitre_limit=3)
    if shape.geom_type != "Polygon" or shape.interiors:
        return None
    return [(r4(x), r4(y)) for x, y in list(orient(shape).exterior.coords)[:-1]]


def outline(rng, kind, cx, cy, scale):
    while True:
        pts = {"convex": convex, "star": star, "snake": snake}[kind](rng, cx, cy, scale)
        if usable(pts):
            if rng.random() < 0.5:
                pts.reverse()
            return pts


def holes(rng, border, count):
    """Up to count holes well inside the border and apart from each other."""
    poly = Polygon(border)
    inner = poly.buffer(-0.05)
    made = []
    minx, miny, maxx, maxy = poly.bounds
    size = min(maxx - minx, maxy - miny)
    for _ in range(60):
        if len(made) == count or inner.is_empty:
            break
        cx, cy = rng.uniform(minx, maxx), rng.uniform(miny, maxy)
        scale = rng.uniform(0.1, 0.3) * size
        pts = star(rng, cx, cy, scale) if rng.random() < 0.5 else convex(rng, cx, cy, scale * 0.8)
        if not usable(pts):
            continue
        h = Polygon(pts)
        if not inner.contains(h.buffer(0.02)) or any(h.buffer(0.02).intersects(Polygon(o)) for o in made):
            continue
        if rng.random() < 0.5:
            pts.reverse()
        made.append(pts)
    return made


def area_of(border, hs):
    return Polygon(border, hs)


def apart(a, b):
    """No vertex of either area within 1e-3 of the other's rings."""
    for p, q in ((a, b), (b, a)):
        rings = [q.exterior] + list(q.interiors)
        for ring in [p.exterior] + list(p.interiors):
            for v in list(ring.coords)[:-1]:
                if any(r.distance(Point(v)) < 1e-3 for r in rings):
                    return False
    return True


def fmt(tag, pts):
    return "%s %d %s" % (tag, len(pts), " ".join("%.4f %.4f" % p for p in pts))


def main():
    rng = random.Random(20261215)
    lines = []
    case = 0
    while case < CASES:
        kind = ("convex", "star", "snake")[case % 3]
        with_holes = case % 4
        ax, ay = rng.uniform(3, 7), rng.uniform(3, 7)
        bx, by = ax + rng.uniform(-3, 3), ay + rng.uniform(-3, 3)
        a = outline(rng, kind, ax, ay, rng.uniform(2, 4))
        b = outline(rng, kind, bx, by, rng.uniform(1.5, 4))
        ah = holes(rng, a, rng.randint(1, 2)) if with_holes in (1, 3) else []
        bh = holes(rng, b, rng.randint(1, 2)) if with_holes in (2, 3) else []
        pa, pb = area_of(a, ah), area_of(b, bh)
        if not pa.is_valid or not pb.is_valid or not apart(pa, pb):
            continue
        lines.append("case %d %s" % (case, kind))
        lines.append(fmt("A", a))
        lines.extend(fmt("AH", h) for h in ah)
        lines.append(fmt("B", b))
        lines.extend(fmt("BH", h) for h in bh)
        lines.append("area %.12f %.12f" % (pa.area, pb.area))
        lines.append("inter %.12f" % pa.intersection(pb).area)
        lines.append("union %.12f" % pa.union(pb).area)
        lines.append("diff %.12f" % pa.difference(pb).area)
        case += 1
    with open(OUT, "w") as f:
        f.write("# Generated by gen_area_cases.py; expected values from shapely.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
