#!/usr/bin/env python3
"""Reads a drawing that the whole-program tests exported with an independent reader (ezdxf); each
file must pass ezdxf's audit without errors.

    check_e2e_dxf.py FOLDER [product|row]

product (jen_product.dxf): the product drawing of the JEN beam (JEN/A-100-1200, the code the
product view starts with) holds a drawing in model space and has the beam's length of 1200 mm as
the longest side of the drawing's bounding box, within 2 %.

row (jen_row.dxf): the layout drawing of the sample quotation's JEN row (JEN/A-125-2400, drawn on
the A3 sheet). Its extents are the A3 sheet's (420 x 297) scaled, and its frame and title block
lines stand where the sheet puts them at that scale; the title block holds its captions and the
row's drawing data; inside the drawing area JEN's plan and side views draw the beam's length of
2400 mm (lines of that length across both views' depth) and the side view writes it."""
import pathlib
import sys

import ezdxf
from ezdxf import bbox

# The product drawing: the beam's length.
LENGTH = 1200.0
# The row's layout drawing: the sheet in millimetres, the beam's length.
SHEET = (420.0, 297.0)
ROW_LENGTH = 2400.0
# Plan view: the casing is 598 wide; side view: 210 high with the spigot on top.
VIEWS_DEPTH = 598.0 + 210.0
TEXTS = [
    # captions of the title block
    "Drawn by", "Date", "Drawing no.", "Parameters", "Product", "Tag no.", "Project", "Client",
    "Rev.", "Modification", "Modified by",
    # the row's drawing data
    "M. Laine", "01.12.2026", "A1", "JEN", "JB-101", "Toimisto Kestrel", "Rakennus Oy Pohjola",
    # the side view's length
    "L = 2400 mm",
]
# Frame lines of the sheet in sheet millimetres: the frame inside the paper edge
# and the title block's outline.
FRAME = [
    ((20, 10), (410, 10)), ((410, 10), (410, 287)), ((410, 287), (20, 287)), ((20, 287), (20, 10)),
    ((230, 87), (410, 87)), ((230, 10), (230, 87)),
]


def opened(path):
    """The drawing read and the problems of reading it (no drawing when it cannot be read)."""
    if not path.is_file():
        return None, [f"{path} was not written"]
    try:
        doc = ezdxf.readfile(str(path))
    except (IOError, ezdxf.DXFStructureError) as e:
        return None, [f"{path.name}: ezdxf cannot read it: {e}"]
    auditor = doc.audit()
    return doc, [f"{path.name}: audit: {e.message}" for e in auditor.errors] if auditor.has_errors else []


def product_problems(path):
    doc, found = opened(path)
    if doc is None:
        return found
    entities = list(doc.modelspace())
    if len(entities) < 10:
        found.append(f"{path.name}: {len(entities)} model-space entities, a drawing has more")
        return found
    box = bbox.extents(entities)
    if not box.has_data:
        return found + [f"{path.name}: no extents"]
    longest = max(box.size.x, box.size.y, box.size.z)
    if abs(longest - LENGTH) > 0.02 * LENGTH:
        found.append(f"{path.name}: the longest side is {longest:.1f} mm, the beam is {LENGTH:.0f} mm long")
    return found


def segments(entities):
    """Every straight piece of the lines and polylines as ((x0, y0), (x1, y1))."""
    found = []
    for e in entities:
        kind = e.dxftype()
        if kind == "LINE":
            found.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            points = [(p[0], p[1]) for p in (e.get_points("xy") if kind == "LWPOLYLINE" else e.points())]
            if e.is_closed and points:
                points.append(points[0])
            found += list(zip(points, points[1:]))
    return found


def covers(pieces, a, b, tolerance):
    """Whether the segment a-b is drawn, whole or in collinear pieces."""
    horizontal = abs(a[1] - b[1]) < tolerance
    lo, hi = sorted((a[0], b[0])) if horizontal else sorted((a[1], b[1]))
    spans = []
    for p, q in pieces:
        if horizontal and abs(p[1] - a[1]) < tolerance and abs(q[1] - a[1]) < tolerance:
            spans.append(tuple(sorted((p[0], q[0]))))
        elif not horizontal and abs(p[0] - a[0]) < tolerance and abs(q[0] - a[0]) < tolerance:
            spans.append(tuple(sorted((p[1], q[1]))))
    reach = lo
    for s, t in sorted(spans):
        if s > reach + tolerance:
            break
        reach = max(reach, t)
    return reach >= hi - tolerance


def row_problems(path):
    doc, found = opened(path)
    if doc is None:
        return found
    entities = list(doc.modelspace())
    lines = [e for e in entities if e.dxftype() not in ("TEXT", "MTEXT")]
    box = bbox.extents(lines)
    if not box.has_data:
        return found + [f"{path.name}: no lines"]
    scale = box.size.x / SHEET[0]
    if abs(box.size.y / scale - SHEET[1]) > 0.005 * SHEET[1]:
        found.append(f"{path.name}: extents {box.size.x:.0f} x {box.size.y:.0f} are not an A3 sheet's")
    origin = (box.extmin.x, box.extmin.y)

    def at(p):
        return (origin[0] + p[0] * scale, origin[1] + p[1] * scale)

    pieces = segments(lines)
    for a, b in FRAME:
        if not covers(pieces, at(a), at(b), 0.5 * scale):
            found.append(f"{path.name}: no frame line from {a} to {b} (sheet mm)")

    texts = {e.dxf.text.strip() for e in entities if e.dxftype() == "TEXT"}
    texts |= {e.plain_text().strip() for e in entities if e.dxftype() == "MTEXT"}
    found += [f"{path.name}: no text \"{t}\"" for t in TEXTS if t not in texts]
    if not any(t.startswith("FD=") for t in texts):
        found.append(f"{path.name}: no parameter line of the row (FD=...): {sorted(texts)}")

    # The drawing area, between the frame's top and the title block's top.
    lo, hi = at((25, 92)), at((405, 282))
    inside = [(p, q) for p, q in pieces
              if all(lo[0] <= r[0] <= hi[0] and lo[1] <= r[1] <= hi[1] for r in (p, q))]
    along = [(p, q) for p, q in inside
             if abs(p[1] - q[1]) < 0.01 and abs(abs(p[0] - q[0]) - ROW_LENGTH) < 0.01 * ROW_LENGTH]
    if len(along) < 4:
        found.append(f"{path.name}: {len(along)} lines of the beam's length {ROW_LENGTH:.0f} in the drawing area")
    else:
        ys = [p[1] for p, _ in along]
        if max(ys) - min(ys) < VIEWS_DEPTH:
            found.append(f"{path.name}: the beam's lines span {max(ys) - min(ys):.0f} mm across, "
                         f"its two views at least {VIEWS_DEPTH:.0f}")
    return found


# The drawings by kind: file, check, and what the check says when it finds nothing.
CHECKS = {
    "product": ("jen_product.dxf", product_problems, "the product drawing reads back"),
    "row": ("jen_row.dxf", row_problems, "the row's layout drawing reads back"),
}


def main(folder, kind="product"):
    name, check, fine = CHECKS[kind]
    found = check(pathlib.Path(folder) / name)
    for p in found:
        print(p)
    print("e2e DXF: " + ("%d problem(s)" % len(found) if found else fine))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
