#!/usr/bin/env python3
# Writes ida_three_points.txt: the IDA table of the points in
# ida_table_test.cpp (kIdaPoints), K and n fitted here in double precision.
import math
import os
import struct

POINTS = [(30.0, [(22, 420.0, 14.0, 15.0), (25, 560.0, 14.0, 15.34), (28, 705.0, 14.0, 15.68)]),
          (48.0, [(22, 510.0, 14.0, 15.22), (25, 675.0, 14.0, 15.61), (28, 850.0, 14.0, 16.03)]),
          (60.0, [(22, 580.0, 14.0, 15.39), (25, 770.0, 14.0, 15.84), (28, 965.0, 14.0, 16.31)])]


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


out = ["q_v [l/s]\tt_room [C]\tP [W]\tT_w,in [C]\tT_w,out [C]\tdt_w-a\tdt_len_w-a\t-dt_ln_w-a\tK\tn\r\n"]
for qv, rows in POINTS:
    powers, deltas = [], []
    for j, (tr, p, ti, to) in enumerate(rows):
        ti, to, p, tr = f32(ti), f32(to), f32(p), f32(tr)
        a, b = ti - tr, to - tr
        d = (a - b) / math.log(a / b)
        powers.append(p)
        deltas.append(abs(d))
        dt = (ti + to) / 2 - tr
        line = "%0.0f\t%0.1f\t%0.0f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\t%0.1f" % (qv, tr, p, ti, to, dt, d, abs(d))
        if j == 2:
            n = (math.log(powers[2]) - math.log(powers[0])) / (math.log(deltas[2]) - math.log(deltas[0]))
            k = sum(powers[i] / deltas[i] ** n for i in range(3)) / 3
            line += "\t%0.4f\t%0.4f" % (k, n)
        out.append(line + "\r\n")
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'ida_three_points.txt'), 'w', newline='') as f:
    f.write(''.join(out))
