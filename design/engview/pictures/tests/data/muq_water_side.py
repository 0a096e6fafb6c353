#!/usr/bin/env python3
"""The water side of one sample supply panel MUQ/S-600-2400 (TY=AC) designed
for cooling in the 6 x 4 x 2.7 m office at 24 degC, hung at 2.6 m (exposed),
worked from the sample's panel data (data/techdata/muq.txt) without the
design module:

- water 15 degC in, 17 degC out; flow range 0.004 to 0.1 kg/s (3613);
- panel frame 150 mm of the length, 50 mm of the width, 11 m of 10 mm pipe
  (3723, 1331);
- power = dT^n x k_ref x k_cw x 1.0621 x A_eff, dT = air - mean water, with
  the exposed panel's curves n = 1.12 (3719), k_ref = 10.5 - 1.5 x coverage
  (3721) and the water curve k_cw = 0.05 ln(m) + 1.1753 on 0.005 to 0.3 kg/s
  (3702, held at its ends);
- for a mass flow the outlet is where the water carries the panel's power;
  the section's flow for a common pressure drop, and the total flow for the
  outlet target, are found by the halvings the panel field uses (their
  stopping rules: 0.05 Pa, 0.0005 kg/s, 0.05 K, 0.5 Pa);
- the pipe's drop per metre from the water's density and viscosity
  polynomials at the inlet temperature, friction 67 / Re when laminar.

Prints the capacity, the water flow, the pressure drop and the per-area
values the engineering page shows.
Run: python3 muq_water_side.py"""
import math

ROOM_AIR = 24.0
INLET, OUTLET = 15.0, 17.0
FLOW_MIN, FLOW_MAX = 0.004, 0.1
PIPE_LENGTH, PIPE_DIAMETER = 11.0, 10.0
CP = 4187.0
AREA = (600 - 50) / 1000 * (2400 - 150) / 1000
COVERAGE = AREA / (6.0 * 4.0)


def water_curve(m):
    x = min(max(m, 0.005), 0.3)
    return 0.05 * math.log(x) + 1.1753


def power(m, outlet):
    dt = ROOM_AIR - (INLET + outlet) / 2
    if dt < 0.0001:
        return 0.0
    return dt ** 1.12 * (10.5 - 1.5 * COVERAGE) * water_curve(m) * 1.0621 * AREA


def outlet_for(m):
    # The water's heat and the panel's power agree, to 0.001 W.
    lo, hi = INLET, 2 * ROOM_AIR - INLET
    t = (lo + hi) / 2
    for _ in range(200):
        water = (t - INLET) * CP * m
        p = power(m, t)
        if abs(p - water) < 0.001:
            return t
        if water > p:
            hi = t
        else:
            lo = t
        t = (lo + hi) / 2
    raise RuntimeError("no outlet")


def drop_per_metre(m, t, dmm):
    d = dmm / 1000
    rho = 1000.18576 + 0.007136 * t - 0.005718 * t * t + 0.00001468 * t ** 3
    v = (m / rho) / (math.pi * 0.25 * d * d)
    nu = (1.67952 - 0.042328 * t + 0.000499 * t * t - 0.00000214 * t ** 3) * 1e-6
    re = d * v / nu
    f = 67 / re if re < 2300 else 0.316 * re ** -0.25
    return f / d * rho * v * v / 2


def evaluate(m):
    t = outlet_for(m)
    return {"flow": m, "outlet": t, "power": power(m, t),
            "drop": drop_per_metre(m, INLET, PIPE_DIAMETER) * PIPE_LENGTH}


def section_for_drop(target):
    low = evaluate(FLOW_MIN)
    if target < low["drop"]:
        return low, -3
    high = evaluate(FLOW_MAX)
    if target > high["drop"]:
        return high, -4
    lo, hi = FLOW_MIN, FLOW_MAX
    last = None
    while hi - lo > 0.0005:
        mid = (lo + hi) / 2
        last = evaluate(mid)
        if abs(last["drop"] - target) < 0.05:
            break
        if target < last["drop"]:
            hi = mid
        else:
            lo = mid
    return last, 0


def field(total):
    # One section, connected by equal pressure drop.
    lo, hi = 1.0, 99999.0
    section = None
    while hi - lo > 0.5:
        d = (lo + hi) / 2
        section, code = section_for_drop(d)
        if code == 0 and abs(section["flow"] - total) < 0.0005:
            break
        if code == -4 or section["flow"] > total:
            hi = d
        else:
            lo = d
    return section


def design():
    low = field(FLOW_MIN)
    assert not low["outlet"] < OUTLET - 0.05
    high = field(FLOW_MAX)
    assert not high["outlet"] > OUTLET + 0.05
    lo, hi = FLOW_MIN, FLOW_MAX
    for _ in range(200):
        mid = (lo + hi) / 2
        result = field(mid)
        if abs(OUTLET - result["outlet"]) < 0.05 or hi - lo < 0.0005:
            return result
        # Cooling: an outlet below the target wants less water.
        if result["outlet"] < OUTLET:
            hi = mid
        else:
            lo = mid
    raise RuntimeError("no total flow")


r = design()
print("capacity %.2f W" % r["power"])
print("water flow %.5f kg/s" % r["flow"])
print("outlet %.3f degC" % r["outlet"])
print("pressure drop %.1f Pa" % r["drop"])
print("panel %.1f W/m2, floor %.1f W/m2" % (r["power"] / (2.4 * 0.6), r["power"] / 24.0))
