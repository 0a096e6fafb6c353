#!/usr/bin/env python3
"""Reads every body the Solid tests left in a folder as STL with an independent mesh checker
(admesh, exact edge matching and the facet orientation check, nothing repaired): a body whose
.expect file says "closed 1" must have no disconnected facet, no facet to reverse, no backwards
edge and one part, and enclose the volume the file names, when it names one, within its tolerance
(and never closer than the STL's floats allow); a
body that says "closed 0" must be found open, which shows that the criterion can fail."""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "support"))
import output_check  # noqa: E402

FIGURES = {
    "disconnected": re.compile(r"Total disconnected facets\s*:\s*(-?\d+)\s+(-?\d+)"),
    "parts": re.compile(r"Number of parts\s*:\s*(-?\d+)"),
    "volume": re.compile(r"Volume\s*:\s*(-?[\d.]+)"),
    "degenerate": re.compile(r"Degenerate facets\s*:\s*(-?\d+)"),
    "removed": re.compile(r"Facets removed\s*:\s*(-?\d+)"),
    "reversed": re.compile(r"Facets reversed\s*:\s*(-?\d+)"),
    "backwards": re.compile(r"Backwards edges\s*:\s*(-?\d+)"),
}


def admesh(stl):
    run = subprocess.run(["admesh", "--exact", "--normal-directions", str(stl)], capture_output=True, text=True)
    found = {}
    for name, pattern in FIGURES.items():
        m = pattern.search(run.stdout)
        if not m:
            return None, f"admesh gives no {name}: {run.stdout[-300:]} {run.stderr[-300:]}"
        found[name] = m.groups()
    return found, None


def check(expect_path):
    stl = expect_path.with_suffix(".stl")
    want = dict(line.split(" ", 1) for line in expect_path.read_text().splitlines() if line.strip())
    figures, error = admesh(stl)
    if error:
        return [f"{stl.name}: {error}"]
    closed = (int(figures["disconnected"][1]) == 0 and int(figures["parts"][0]) == 1 and
              int(figures["degenerate"][0]) == 0 and int(figures["removed"][0]) == 0 and
              int(figures["reversed"][0]) == 0 and int(figures["backwards"][0]) == 0)
    problems = []
    if closed != (want["closed"].strip() == "1"):
        problems.append(f"{stl.name}: closed {closed}, expected {want['closed'].strip()}: {figures}")
    if closed and want["closed"].strip() == "1" and "volume" in want:
        volume, expected = float(figures["volume"][0]), float(want["volume"])
        # The STL holds floats: never closer than 1e-4.
        tolerance = max(float(want["tolerance"]), 1e-4)
        if abs(volume - expected) > tolerance * expected:
            problems.append(f"{stl.name}: volume {volume}, expected {expected}")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "bodies"))
