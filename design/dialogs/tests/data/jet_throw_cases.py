#!/usr/bin/env python3
"""Writes jet_throw_cases.txt: the two jet-throw formulas evaluated with
Python floats (double precision) over a grid of airflows, outlet sizes, outlet
counts and jet constants, including the cases that must give 0.
Run: python3 jet_throw_cases.py > jet_throw_cases.txt"""
import itertools
import math

AREA = 0.00626908


def throws(q, s, n, k):
    if q < 0.05 or s < 0.05 or n <= 0 or k <= 0:
        return 0.0, 0.0
    a = (s / n) * AREA
    v = (q / 1000.0) / a
    u = 3.0 * v * math.sqrt(a) / k
    b = (k / math.sqrt(a)) * (2.0 / 3.0) * q
    if u <= 0.05:
        return 0.0, b
    r = math.sqrt(-2.0 * math.log(0.05 / u)) * k / (3.0 * math.sqrt(math.pi))
    return 2.0 * math.pi * r * r, b


print("# q s n k throw_a throw_b")
for q, s, n, k in itertools.product([0.0, 0.04, 0.5, 5.0, 30.0, 120.0], [0.0, 0.06, 1.0, 4.0, 25.0],
                                    [0.0, 1.0, 3.0], [0.0, 1.0, 2.5, 6.0]):
    a, b = throws(q, s, n, k)
    print(f"{q} {s} {n} {k} {a:.9g} {b:.9g}")
