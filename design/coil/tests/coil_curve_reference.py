#!/usr/bin/env python3
"""Writes coil_curve_reference.inc: values of single-segment coil curves of
every formula kind at a few x, computed here from the kinds' definitions
with Python's own arithmetic (coefficients rounded to single precision as
they are stored, evaluated in double precision):

1 c0; 2 c0 x + c1; 3 c0 x^2 + c1 x + c2; 4 and 5 the cubic and quartic;
6 c0 ln x + c1; 7 c2 x^c0 + c1 (x^c0 + c1 when |c2| <= 0.0001);
8 c3 - c3 / ((x / c2)^c1 + c0).
"""
import math
import os
import struct


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def value(kind, c, x):
    c = [f32(v) for v in c]
    if kind == 1:
        return c[0]
    if kind in (2, 3, 4, 5):
        degree = kind - 1
        return sum(c[i] * x ** (degree - i) for i in range(degree + 1))
    if kind == 6:
        return c[0] * math.log(x) + c[1]
    if kind == 7:
        scale = c[2] if abs(c[2]) > 0.0001 else 1.0
        return scale * x ** c[0] + c[1]
    if kind == 8:
        return c[3] - c[3] / ((x / c[2]) ** c[1] + c[0])
    raise ValueError(kind)


CASES = [
    (1, [0.87, 0, 0, 0, 0, 0], [0.5, 3.0, 250.0]),
    (2, [-0.01, 1.15, 0, 0, 0, 0], [10.0, 14.5, 20.0]),
    (3, [0.002, -0.05, 1.3, 0, 0, 0], [0.0, 7.5, 40.0]),
    (4, [1e-5, -0.0012, 0.04, 0.6, 0, 0], [1.0, 25.0, 90.0]),
    (5, [-2e-8, 4e-6, -3e-4, 0.012, 0.7, 0], [2.0, 30.0, 120.0]),
    (6, [0.1, 1.2996, 0, 0, 0, 0], [0.005, 0.05, 0.5]),
    (7, [0.3, 0.0, 0.2683, 0, 0, 0], [5.0, 80.0, 300.0]),
    (7, [2.0, 0.5, 0.0, 0, 0, 0], [0.5, 3.0, 9.0]),
    (7, [-1.0, 1.0, 0.0, 0, 0, 0], [0.25, 2.0, 8.0]),
    (7, [0.33, 0.1, 0.00005, 0, 0, 0], [1.0, 10.0, 50.0]),
    (8, [1.0, 1.5, 60.0, 1.4, 0, 0], [5.0, 60.0, 250.0]),
    (8, [0.5, 2.0, 30.0, 1.0, 0, 0], [10.0, 30.0, 90.0]),
]


def c_float(v):
    s = '%.9g' % v
    if '.' not in s and 'e' not in s:
        s += '.0'
    return s + 'f'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ['// Written by coil_curve_reference.py; do not edit.',
             'struct CoilCurveRef { int16_t kind; float c[6]; double x, y; };',
             'static const CoilCurveRef kCoilCurveRef[] = {']
    for kind, c, xs in CASES:
        for x in xs:
            cs = ', '.join(c_float(v) for v in c)
            lines.append('    {%d, {%s}, %.17g, %.17g},' % (kind, cs, x, value(kind, c, x)))
    lines.append('};')
    with open(os.path.join(here, 'coil_curve_reference.inc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


main()
