#!/usr/bin/env python3
"""Writes beam_capacity_reference.inc: the primary-air capacity (W) of a
supply airflow, rho * q * 1.005 * dT, with rho the density of moist air at
the supply temperature and the room humidity (altitude 0)."""
import math

def density(t, rh, h=0.0):
    p = 101324.5 * (1.0 - 2.25568e-5 * h) ** 5.2559
    pw = 10.0 ** ((8.12 * t + 156.0) / (t + 236.0) + 2.125) * rh / 100.0
    x = 0.622 * pw / (p - pw)
    return (x + 1.0) / (x + 0.622) * p / ((t + 273.15) * 461.5)

# t_device, rh, airflow per device (l/s), supply temperature, heating
CASES = [
    (25.0, 50.0, 30.0, 16.0, 0),
    (26.0, 40.0, 45.0, 18.0, 0),
    (24.0, 60.0, 20.0, 14.0, 0),
    (20.0, 30.0, 30.0, 24.0, 1),
]

with open("beam_capacity_reference.inc", "w") as f:
    f.write("// Written by beam_capacity_reference.py: t_device, rh, q (l/s), t_supply, heating, W.\n")
    for t, rh, q, ts, heat in CASES:
        dt = ts - t if heat else t - ts
        w = density(ts, rh) * q / 1000.0 * 1.005 * 1000.0 * dt
        f.write("{%.1f, %.1f, %.1f, %.1f, %d, %.6f},\n" % (t, rh, q, ts, heat, w))
