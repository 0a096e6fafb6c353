#!/usr/bin/env python3
"""Reads every DXF that the kernel tests left in a folder with an independent reader (ezdxf):
each must pass ezdxf's audit without errors and hold the model-space entity counts of its
.expect file (one "TYPE count" a line)."""
import collections
import pathlib
import sys

import ezdxf

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tests" / "support"))
import output_check  # noqa: E402


def check(expect_path):
    dxf_path = expect_path.with_suffix(".dxf")
    want = {}
    for line in expect_path.read_text().splitlines():
        if line.strip():
            kind, count = line.split()
            want[kind] = int(count)
    doc = ezdxf.readfile(str(dxf_path))
    auditor = doc.audit()
    problems = [f"{dxf_path.name}: audit error {e.message}" for e in auditor.errors]
    got = dict(collections.Counter(e.dxftype() for e in doc.modelspace()))
    if got != want:
        problems.append(f"{dxf_path.name}: entities {got}, expected {want}")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "drawings"))
