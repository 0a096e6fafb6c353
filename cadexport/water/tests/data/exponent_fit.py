#!/usr/bin/env python3
"""Writes exponent_fit.txt: beam circuits and the pressure-drop exponent
fitted through the ends of their flow range, (log dp2 - log dp1) /
(log q2 - log q1), with the pressure drops dp = q^n (L d + e) taken in
single precision as the module computes them.

Each line: q1 q2 e d n L exponent.
"""
import math
import os
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


CASES = [
    (0.02, 0.06, 5.0, 0.0, 1.8, 1),
    (0.02, 0.2, 400.0, 0.8, 1.75, 2400),
    (0.01, 0.1, 500.0, 0.2, 1.8, 1200),
    (0.05, 0.3, 12.0, 0.01, 2.3, 3000),
]


def main():
    lines = []
    for q1, q2, e, d, n, length in CASES:
        q1, q2, e, d, n = map(f32, (q1, q2, e, d, n))
        g = f32(f32(length * d) + e)
        dp1 = f32(f32(q1 ** n) * g)
        dp2 = f32(f32(q2 ** n) * g)
        fit = (math.log(dp2) - math.log(dp1)) / (math.log(q2) - math.log(q1))
        lines.append("%r %r %r %r %r %d %.12f" % (q1, q2, e, d, n, length, fit))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "exponent_fit.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
