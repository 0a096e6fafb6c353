#!/usr/bin/env python3
"""Reads the product drawing that the whole-program test exported for the JEN beam
(JEN/A-100-1200, the code the product view starts with) with an independent reader (ezdxf): the
file must pass ezdxf's audit without errors, hold a drawing in model space and have the beam's
length of 1200 mm as the longest side of the drawing's bounding box, within 2 %."""
import pathlib
import sys

import ezdxf
from ezdxf import bbox

LENGTH = 1200.0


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


def main(folder):
    found = problems(pathlib.Path(folder) / "jen_product.dxf")
    for p in found:
        print(p)
    print("e2e DXF: " + ("%d problem(s)" % len(found) if found else "the product drawing reads back"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
