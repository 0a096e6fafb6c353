#!/usr/bin/env python3
"""Reads every model drawing that the export tests left in a folder with an independent reader
(ezdxf): recover and audit without errors; one block "PYRRIN_" + UUID (with "_" for "-") whose
entities all lie on layer "0" at finite coordinates, inserted once in model space at the origin on
the layer its .expect file names; the block's entity colours (and, when the .expect file lists them,
its entity types) are exactly the sets the .expect file lists."""
import math
import pathlib
import re
import sys

from ezdxf import recover

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tests" / "support"))
import output_check  # noqa: E402

BLOCK = re.compile(r"^PYRRIN_[0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{12}$", re.I)


def points_of(entity):
    """Every coordinate triple an entity holds, its vertices' included."""
    for value in entity.dxfattribs().values():
        if isinstance(value, tuple) or hasattr(value, "isclose"):
            yield tuple(value)
    if entity.dxftype() == "POLYLINE":
        for vertex in entity.vertices:
            yield from points_of(vertex)


def check(expect_path):
    dxf_path = expect_path.with_suffix(".dxf")
    want = dict(line.split(" ", 1) for line in expect_path.read_text().splitlines() if line.strip())
    doc, auditor = recover.readfile(str(dxf_path))
    problems = [f"{dxf_path.name}: audit error {e.message}" for e in auditor.errors]
    # ezdxf adds its own arrow blocks ("_..."); layouts are "*...".
    blocks = [b for b in doc.blocks if not b.name.startswith(("*", "_"))]
    if len(blocks) != 1 or not BLOCK.match(blocks[0].name):
        return problems + [f"{dxf_path.name}: blocks {[b.name for b in blocks]}"]
    block = blocks[0]
    inserts = list(doc.modelspace())
    if len(inserts) != 1 or inserts[0].dxftype() != "INSERT":
        problems.append(f"{dxf_path.name}: model space {[e.dxftype() for e in inserts]}")
    else:
        ins = inserts[0]
        if ins.dxf.name != block.name or ins.dxf.layer != want["layer"] or tuple(ins.dxf.insert) != (0, 0, 0):
            problems.append(f"{dxf_path.name}: insert {ins.dxf.name} on {ins.dxf.layer} at {ins.dxf.insert}")
    entities = list(block)
    if not entities:
        problems.append(f"{dxf_path.name}: empty block")
    for e in entities:
        if not all(math.isfinite(c) for p in points_of(e) for c in p):
            problems.append(f"{dxf_path.name}: {e.dxftype()} at a coordinate that is not finite")
            break
    layers = {e.dxf.layer for e in entities}
    if layers != {"0"}:
        problems.append(f"{dxf_path.name}: block layers {layers}")
    colours = {e.dxf.color for e in entities if e.dxftype() not in ("VERTEX", "SEQEND")}
    expected = {int(c) for c in want["colours"].split()}
    if colours != expected:
        problems.append(f"{dxf_path.name}: colours {sorted(colours)}, expected {sorted(expected)}")
    if "types" in want:
        types = {e.dxftype() for e in entities if e.dxftype() not in ("VERTEX", "SEQEND")}
        if types != set(want["types"].split()):
            problems.append(f"{dxf_path.name}: entity types {sorted(types)}, expected {want['types']}")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "model drawings"))
