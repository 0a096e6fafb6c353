#!/usr/bin/env python3
"""Reads every DXF that the main program's writer tests left in a folder with an independent reader
(ezdxf). Each file must pass ezdxf's audit without errors and hold what its .expect file lists, one
item a line:
  count TYPE N            model-space entities of that type
  layer NAME COLOUR       a layer of the table with its colour
  layers N                LAYER records in the file (ezdxf adds layers of its own when it loads)
  styles N                records in the STYLE table
  textstyle NAME          the header's $TEXTSTYLE
  handseed HEX            the header's $HANDSEED
  vertices K N            the K-th POLYLINE (from 0) has N vertices
  attr TYPE K NAME VALUE  attribute NAME of the K-th entity of TYPE: "x,y,z" a point, a number, or text
  extents X0 Y0 X1 Y1     the model-space entities' bounding box in x and y, within 0.01
  boxview V X0 Y0 Z0 X1 Y1 Z1
                          the entities' x and y extents are those of the axis-parallel box seen in
                          export view V (0 3-D, 1 top, 2 left, 3 right, 4 front, 5 back), within 0.01"""
import pathlib
import sys

import ezdxf
from ezdxf import bbox

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "support"))
import output_check  # noqa: E402

TOLERANCE = 1e-6


def same(got, want):
    if "," in want:
        wanted = [float(v) for v in want.split(",")]
        return len(wanted) == 3 and all(abs(g - w) <= TOLERANCE for g, w in zip(got, wanted))
    try:
        return abs(float(got) - float(want)) <= TOLERANCE
    except (TypeError, ValueError):
        return str(got) == want


def raw_pairs(path):
    """The group code and value lines of the file as it was written."""
    lines = pathlib.Path(path).read_bytes().decode("cp1252").splitlines()
    return [(lines[k].strip(), lines[k + 1]) for k in range(0, len(lines) - 1, 2)]


def check_item(doc, words, line):
    msp = doc.modelspace()
    kind = words[0]
    if kind == "count":
        got = sum(1 for e in msp if e.dxftype() == words[1])
        return got == int(words[2]), got
    if kind == "layer":
        if not doc.layers.has_entry(words[1]):
            return False, "no such layer"
        got = doc.layers.get(words[1]).dxf.color
        return got == int(words[2]), got
    if kind == "layers":
        got = sum(1 for code, value in raw_pairs(doc.filename) if code == "0" and value == "LAYER")
        return got == int(words[1]), got
    if kind == "styles":
        return len(doc.styles) == int(words[1]), len(doc.styles)
    if kind in ("textstyle", "handseed"):
        got = doc.header["$TEXTSTYLE" if kind == "textstyle" else "$HANDSEED"]
        return str(got).strip().lower() == words[1].lower(), got
    if kind == "vertices":
        polylines = [e for e in msp if e.dxftype() == "POLYLINE"]
        got = len(list(polylines[int(words[1])].vertices))
        return got == int(words[2]), got
    if kind == "attr":
        of_type = [e for e in msp if e.dxftype() == words[1]]
        value = line.split(None, 4)[4] if len(words) > 4 else ""
        got = getattr(of_type[int(words[2])].dxf, words[3])
        return same(got, value), got
    if kind == "extents":
        box = bbox.extents(msp)
        want = [float(v) for v in words[1:5]]
        got = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y]
        return all(abs(g - w) <= 0.01 for g, w in zip(got, want)), got
    if kind == "boxview":
        view = int(words[1])
        lo = [float(v) for v in words[2:5]]
        hi = [float(v) for v in words[5:8]]
        want = box_view_extents(view, lo, hi)
        box = bbox.extents(msp)
        got = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y]
        return all(abs(g - w) <= 0.01 for g, w in zip(got, want)), got
    return False, "unknown expectation"


def box_view_extents(view, lo, hi):
    """x and y extents of the box as a view draws it: the top view and the 3-D model keep x and y;
    the side views stand the model's height along y and look along -y (left), +y (right), +x (front)
    or -x (back), the drawing's x axis being the height axis crossed with the view direction."""
    corners = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
    if view <= 1:
        points = [(x, y) for x, y, _ in corners]
    else:
        toward = {2: (0, -1, 0), 3: (0, 1, 0), 4: (1, 0, 0), 5: (-1, 0, 0)}[view]
        up = (0, 0, 1)
        across = (up[1] * toward[2] - up[2] * toward[1], up[2] * toward[0] - up[0] * toward[2],
                  up[0] * toward[1] - up[1] * toward[0])
        points = [(sum(a * c for a, c in zip(across, p)), p[2]) for p in corners]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return [min(xs), min(ys), max(xs), max(ys)]


def check(expect_path):
    dxf_path = expect_path.with_suffix(".dxf")
    doc = ezdxf.readfile(str(dxf_path))
    problems = [f"{dxf_path.name}: audit error {e.message}" for e in doc.audit().errors]
    for line in expect_path.read_text(encoding="utf-8").splitlines():
        words = line.split()
        if not words:
            continue
        try:
            ok, got = check_item(doc, words, line)
        except (IndexError, KeyError, AttributeError, ezdxf.DXFError) as e:
            ok, got = False, f"{type(e).__name__} {e}"
        if not ok:
            problems.append(f"{dxf_path.name}: {line!r}: found {got!r}")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "DXF files"))
