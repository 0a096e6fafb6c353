#!/usr/bin/env python3
"""Writes air_moist_reference.inc: moist-air values from the standard
formulas, computed independently of the module's own correlations.

- barometric pressure: the standard atmosphere 101325 (1 - 2.25577e-5 h)^5.25588
- saturation pressure over water: IAPWS-IF97 region 4 (saturation line)
- density: ideal mixture of dry air (R 287.05) and water vapour (R 461.5)
"""
import math
import os

IF97_N = [0.11670521452767e4, -0.72421316703206e6, -0.17073846940092e2,
          0.12020824702470e5, -0.32325550322333e7, 0.14915108613530e2,
          -0.48232657361591e4, 0.40511340542057e6, -0.23855557567849,
          0.65017534844798e3]


def psat_if97(t_c):
    n = IF97_N
    T = t_c + 273.15
    th = T + n[8] / (T - n[9])
    a = th * th + n[0] * th + n[1]
    b = n[2] * th * th + n[3] * th + n[4]
    c = n[5] * th * th + n[6] * th + n[7]
    return (2 * c / (-b + math.sqrt(b * b - 4 * a * c))) ** 4 * 1e6


def p_std(h):
    return 101325.0 * (1 - 2.25577e-5 * h) ** 5.25588


def density(h, t, rh):
    p = p_std(h)
    pw = psat_if97(t) * rh / 100
    T = t + 273.15
    return (p - pw) / (287.05 * T) + pw / (461.5 * T)


# The IF97 line must give its own published check value.
assert abs(psat_if97(100.0) / 0.101418e6 - 1) < 1e-4

out = ["// Written by air_moist_reference.py; do not edit.",
       "struct AirRefPressure { double h, p; };",
       "static const AirRefPressure kAirRefPressure[] = {"]
for h in (0, 250, 500, 1000, 1500, 2000, 3000):
    out.append("    {%g, %.6f}," % (h, p_std(h)))
out += ["};", "struct AirRefPsat { double t, p; };",
        "static const AirRefPsat kAirRefPsat[] = {"]
for t in range(0, 41, 5):
    out.append("    {%g, %.6f}," % (t, psat_if97(t)))
out += ["};", "struct AirRefDensity { double h, t, rh, rho; };",
        "static const AirRefDensity kAirRefDensity[] = {"]
for h, t, rh in ((0, 20, 50), (0, 0, 0), (0, 26, 60), (0, 35, 90),
                 (1000, 20, 50), (2000, 10, 30), (500, 40, 100)):
    out.append("    {%g, %g, %g, %.8f}," % (h, t, rh, density(h, t, rh)))
out.append("};")
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "air_moist_reference.inc"), "w") as f:
    f.write("\n".join(out) + "\n")
