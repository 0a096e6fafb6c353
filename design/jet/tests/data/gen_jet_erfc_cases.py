#!/usr/bin/python3
"""Writes jet_erfc_cases.txt: erfc at 200 points in -4 .. 4 from Python's math.erfc.

Run it to regenerate the committed fixture:
    design/jet/tests/data/gen_jet_erfc_cases.py
Each line: x erfc(x), printed with 17 significant digits.
"""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "jet_erfc_cases.txt"), "w") as f:
    for i in range(200):
        x = -4.0 + 8.0 * i / 199.0
        f.write("%.17g %.17g\n" % (x, math.erfc(x)))
