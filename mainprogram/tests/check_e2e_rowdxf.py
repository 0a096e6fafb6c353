#!/usr/bin/env python3
"""Reads the layout drawing that the whole-program test exported for the sample quotation's JEN row
(JEN/A-125-2400, drawn on the A3 sheet) with an independent reader (ezdxf). The file must pass
ezdxf's audit without errors; the drawing's extents are the A3 sheet's (420 x 297) scaled, and its
frame and title block lines stand where the sheet puts them at that scale; the title block holds
its captions and the row's drawing data; inside the drawing area JEN's plan and side views draw
the beam's length of 2400 mm (lines of that length across both views' depth) and the side view
writes it."""
import pathlib
import sys

import ezdxf
from ezdxf import bbox

SHEET = (420.0, 297.0)
LENGTH = 2400.0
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


def problems(path):
    if not path.is_file():
        return [f"{path} was not written"]
    try:
        doc = ezdxf.readfile(str(path))
    except (IOError, ezdxf.DXFStructureError) as e:
        return [f"{path.name}: ezdxf cannot read it: {e}"]
    found = []
    auditor = doc.audit()
    if auditor.has_errors:
        found += [f"{path.name}: audit: {e.message}" for e in auditor.errors]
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
    along = [(p, q) for p, q in inside if abs(p[1] - q[1]) < 0.01 and abs(abs(p[0] - q[0]) - LENGTH) < 0.01 * LENGTH]
    if len(along) < 4:
        found.append(f"{path.name}: {len(along)} lines of the beam's length {LENGTH:.0f} in the drawing area")
    else:
        ys = [p[1] for p, _ in along]
        if max(ys) - min(ys) < VIEWS_DEPTH:
            found.append(f"{path.name}: the beam's lines span {max(ys) - min(ys):.0f} mm across, "
                         f"its two views at least {VIEWS_DEPTH:.0f}")
    return found


def main(folder):
    found = problems(pathlib.Path(folder) / "jen_row.dxf")
    for p in found:
        print(p)
    print("e2e row DXF: " + ("%d problem(s)" % len(found) if found else "the row's layout drawing reads back"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
