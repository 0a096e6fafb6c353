#!/usr/bin/env python3
"""Writes band_correction.txt: fixture points (airflow, pressure, eight band levels in dB) and
the spectrum correction the CADS control-damper rows must give for them, computed independently:
per point the A-weighted sum of its bands with the IEC 61672-1 octave weights (no room attenuation),
per band the mean over the points of the band level less that sum, rounded half up. A first band
below 0.1 dB counts as the second band plus 8."""
import math
import pathlib

A_WEIGHTS = [-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1]
POINTS = [
    (100, 5, [60, 59, 57, 55, 52, 48, 43, 37]),
    (300, 40, [70, 66, 61, 58, 56, 53, 49, 44]),
    (500, 120, [0, 72, 70, 66, 63, 60, 55, 49]),
    (800, 300, [81, 79, 76, 74, 71, 67, 62, 57]),
]


def a_level(bands):
    return 10 * math.log10(sum(10 ** ((l + w) / 10) for l, w in zip(bands, A_WEIGHTS)))


def correction(points):
    sums = [0.0] * 8
    for _, _, bands in points:
        la = a_level(bands)
        for b in range(8):
            level = bands[1] + 8 if b == 0 and bands[0] < 0.1 else bands[b]
            sums[b] += level - la
    return [math.floor(s / len(points) + 0.5) for s in sums]


lines = [f"{qv} {dp} " + " ".join(str(l) for l in bands) for qv, dp, bands in POINTS]
lines.append("expected " + ";".join(str(v) for v in correction(POINTS)))
pathlib.Path(__file__).with_name("band_correction.txt").write_text("\n".join(lines) + "\n")
