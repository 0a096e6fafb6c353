#!/usr/bin/env python3
"""Writes nozzle_path_cases.txt: the attached and free steps of a nozzle-field
jet evaluated with Python floats over a few coefficient sets (cold, warm and
isothermal supply, the row switch, a lowest attached height, a decay
exponent, one nozzle layer). The float coefficients are rounded to 32 bits
first, as the product tables hold them.
Run: python3 nozzle_path_cases.py > nozzle_path_cases.txt
With --trace it writes instead what "DISPDEBUG.TXT" holds after the path of
the first case at 60.4 l/s (dispdebug_golden.txt)."""
import math
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def rows_sum(a, b, c, switch, p, e, n):
    if switch:
        p = (b + e) * p / e
    f = math.floor(n * 0.5)
    total = 0.0
    for i in range(n + 1):
        t = abs((f * p + c - i * p) / a / b)
        total += 0.0 if t > 9 else math.exp(-t * t)
    return math.sqrt(total)


def layers_sum(a, b, c, dd, h, n):
    big_d = dd - c
    total = 0.0
    for i in range(n + 1):
        t1 = (big_d + i * h) / a / b
        t2 = (c - i * h) / a / b
        total += 0.0 if abs(t1) > 9 else math.exp(-t1 * t1)
        total += 0.0 if abs(t2) > 9 else math.exp(-t2 * t2)
    return math.sqrt(total)


def path(a, c, k, e, tr, ts, airflow, v_end):
    q = airflow / 1000.0
    l1, l2, big_e, switch, l5 = a[0] / 1000.0, a[1] / 1000.0, a[2] / 1000.0, a[3], a[4] / 1000.0
    d = c[3]
    a0 = 3.1415926535 * d * d * 0.25
    r0 = math.sqrt(a0)
    p1, p2 = c[0], c[1]
    nr = int(math.floor(l2 / p1)) + 1
    nl = int(math.floor(l1 / p2)) + 1
    k1, k2, k3, ds, zmin = k
    zlim = f32(e[0] / 1000.0)
    ex = e[1]

    def layer(s1, cc, dd):
        # One layer: its first term only.
        if nl <= 1:
            return layers_sum(k1, s1, cc, dd, 0.0, 0)
        return layers_sum(k1, s1, cc, dd, cc / (nl - 1), nl)

    dt0 = tr - ts
    temp = tr + 273.15
    x_t, z_t = 0.0, l1
    vo = q / a0 / (nr * nl * l5)
    v, dt = vo, dt0
    uh0, uv0 = vo, 0.0
    s = k2 * vo * r0
    ab = 9.81 / temp * dt0 / vo * s
    uh, uv = uh0, uv0 - ab
    vc = math.sqrt(uh * uh + uv * uv) if uh * uh + uv * uv > 0 else 0.0
    phase = 1
    w = v_end * 0.5 if v_end < 0.1 else 0.05
    out = []
    while phase == 1:
        if vc <= 0:
            phase = 3
            break
        s1 = s + ds
        f = 1.0
        if abs(zlim) > 0.0001 and abs(l1 - zlim) > 0.001:
            f = (l1 - zmin) / (l1 - zlim)
        nx = x_t + ds * uh / vc
        nz = z_t + ds * uv / vc * f
        if nz <= zmin:
            nz = zmin
        x_b = nx
        z_b = nz - l1
        if z_b <= 0.000001 or abs(nz - zmin) <= 0.000001:
            z_b = 0.0
        kk1y = rows_sum(k1, s1, 0.0, switch, p1, big_e, nr)
        kk1z = layer(s1, nz, nz)
        big_k = kk1y * kk1z
        nuh = k2 * uh0 * r0 / s1 * big_k
        if abs(nuh) <= 0.02:
            nuh = 0.0
        nab = 9.81 / temp * dt / vc * ds + ab
        nuv = k2 * uv0 * r0 / s1 * big_k - nab
        if abs(nuv) <= 0.02:
            nuv = 0.0
        nvc = math.sqrt(nuh * nuh + nuv * nuv) if nuh * nuh + nuv * nuv > 0 else 0.0
        kkc = layer(s1, nz, (nz + z_b) * 0.5) * kk1y
        u = k2 * uh0 * r0 / s1 * kkc
        if abs(u) <= 0.02:
            u = 0.0
        w2 = k2 * uv0 * r0 / s1 * kkc - nab
        nv = math.sqrt(u * u + w2 * w2) if u * u + w2 * w2 > 0 else 0.0
        ndt = k3 * dt0 * r0 / s1 * kkc
        if abs(ndt) > abs(dt):
            ndt = dt
        if w >= nv:
            phase = 3
        elif zmin >= nz:
            phase = 2
        s, x_t, z_t, uh, uv, ab, vc, v, dt = s1, nx, nz, nuh, nuv, nab, nvc, nv, ndt
        out.append((s, x_t, z_t, v, phase, dt, x_b, z_b, kk1y, kk1z, vc, kkc, 0.0, 0.0, 0.0))
        if x_t > 800 or s > 800:
            break
    vf, dtf, sf = v, dt, s
    while phase == 2:
        s1 = s + ds
        x_t += ds
        z_t = zmin
        v = vf * (sf / s1) ** ex if abs(ex) > 0.0001 else vf * sf / s1
        dt = dtf * sf / s1
        s = s1
        if w >= v:
            phase = 3
        out.append((s, x_t, z_t, v, phase, dt, x_t, 0.0, 0.0, 0.0, v, 0.0, vf, dtf, sf))
        if x_t > 800 or s > 800:
            break
    return out


DEFAULT_C = [0.015, 0.0045, 0.009, 0.003]
DEFAULT_K = [0.27, 1.0, 2.0, 0.2, 0.05]
CASES = [
    # a1..a5, c, k, e, room temperature, supply temperature, airflow, end velocity
    ([200, 285, 0, 0, 3000], DEFAULT_C, DEFAULT_K, [0, 0], 24.0, 16.0, 60.0, 0.2),
    ([200, 285, 0, 0, 3000], DEFAULT_C, DEFAULT_K, [0, 0], 22.0, 22.0, 60.0, 0.2),
    ([150, 600, 30, 1, 2000], DEFAULT_C, DEFAULT_K, [0, 0], 20.0, 28.0, 90.0, 0.2),
    ([300, 450, 0, 0, 2500], [0.02, 0.006, 0.009, 0.004], [0.3, 1.1, 1.8, 0.1, 0.08], [120, 0.8], 26.0, 15.0,
     120.0, 0.05),
    ([4, 285, 0, 0, 100], DEFAULT_C, DEFAULT_K, [0, 0], 24.0, 18.0, 30.0, 0.2),
]

def trace(points, code, airflow, tr, ts):
    out = "\n\nDevice = %s\n" % code
    out += "Qv = %0.0f l/s\n" % airflow + "Tr = %0.1f C\n" % tr + "Ts = %0.1f C\n\n" % ts
    out += ("\ns[m]\tx_t[m]\tz_t[m]\tv[m/s]\tx_b[m]\tz_b[m]\tkk1y\tkk1z\tv1[ms]\tkkc\tdT[C]\tvf[m/s]"
            "\tdtf [C]\tsf[m]\n\n")
    for s, x_t, z_t, v, phase, dt, x_b, z_b, kk1y, kk1z, vc, kkc, vf, dtf, sf in points:
        out += "%0.2f\t%0.2f\t%0.2f\t%0.4f\t%0.2f\t%0.2f\t%0.4f\t%0.4f\t%0.4f\t%0.4f\t%0.4f\t%0.4f\t%0.4f\t%0.2f\n" % (
            s, x_t, z_t, v, x_b, z_b, kk1y, kk1z, vc, kkc, dt, vf, dtf, sf)
    return out + "\n"


if len(sys.argv) > 1 and sys.argv[1] == "--trace":
    a, c, k, e, tr, ts, _, v_end = CASES[0]
    points = path(a, [f32(x) for x in c], [f32(x) for x in k], [f32(x) for x in e], tr, ts, 60.4, v_end)
    sys.stdout.write(trace(points, "NOZ-1", 60.4, tr, ts))
    sys.exit(0)

print("# per case: a1..a5 c1..c4 k1..k5 e1 e2 Tr Ts Q vend n m, then m of the n points")
print("# (the first ten, every 50th, those where the phase changes and the last):")
print("# index s x_t z_t v phase dT x_b z_b kk1y kk1z vc kkc vf dtf sf")
for a, c, k, e, tr, ts, airflow, v_end in CASES:
    c = [f32(x) for x in c]
    k = [f32(x) for x in k]
    e = [f32(x) for x in e]
    points = path(a, c, k, e, tr, ts, airflow, v_end)
    picked = [i for i, p in enumerate(points)
              if i < 10 or i % 50 == 0 or i == len(points) - 1 or p[4] != points[i - 1][4]]
    head = a + c + k + e + [tr, ts, airflow, v_end, len(points), len(picked)]
    print(" ".join(repr(x) for x in head))
    for i in picked:
        print(" ".join(repr(x) for x in (i,) + points[i]))
