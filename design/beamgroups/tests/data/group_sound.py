#!/usr/bin/env python3
# Writes group_sound.txt: the sound of three beams of the test core (band
# level 20 + 3 b + 20 log10 q dB at airflow q) at 8, 16 and 20 l/s, each
# beam's A-weighted level, and the group's bands and level summed here as
# band powers. A-weighting of the octave bands 63 Hz to 8 kHz, room
# attenuation 4 dB.
import math
import os

A_WEIGHTS = [-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1]
ROOM = 4.0
AIRFLOWS = [8.0, 16.0, 20.0]


def bands(q):
    return [20.0 + 3.0 * b + 20.0 * math.log10(q) for b in range(8)]


def lpa(levels):
    return 10.0 * math.log10(sum(10.0 ** ((l + a - ROOM) / 10.0) for l, a in zip(levels, A_WEIGHTS)))


lines = []
for q in AIRFLOWS:
    lines.append("beam %.1f %.4f" % (q, lpa(bands(q))))
group = [10.0 * math.log10(sum(10.0 ** (bands(q)[b] / 10.0) for q in AIRFLOWS)) for b in range(8)]
lines.append("group %.4f %s" % (lpa(group), " ".join("%.4f" % g for g in group)))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "group_sound.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
