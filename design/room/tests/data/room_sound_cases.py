#!/usr/bin/env python3
"""Writes room_sound_cases.txt: the A-weighted level that devices of one
sound power spectrum give together at the listening point (0, 0, 1.1 m) of a
room, by the room equation per octave band with Q = 2 and the room constant
R = a S / (1 - a), a = absorption + 4 m V / S (air attenuation m by
humidity), each device level capped at the unit's own level (its spectrum
less a room attenuation of 4 dB), levels under 1 dB left out.
Run: python3 room_sound_cases.py > room_sound_cases.txt"""
import math
import random

A_WEIGHT = [-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1]
AIR_DRY = [0, 0, 0, 0, 0, 0.005, 0.02, 0.05]
AIR_HUMID = [0, 0, 0, 0, 0, 0, 0.007, 0.021]


def lpa(levels, damp):
    return 10 * math.log10(sum(10 ** ((l + a - damp) / 10) for l, a in zip(levels, A_WEIGHT)))


def total(length, width, height, humidity, absorption, spectrum, positions):
    volume = length * width * height
    surface = 2 * height * length + 2 * height * width + 2 * length * width
    air = AIR_DRY if humidity < 30 else AIR_HUMID
    own = lpa(spectrum, 4.0)
    energy = 0.0
    for x, y, z in positions:
        r = math.dist((x, y, z), (0.0, 0.0, 1100.0)) / 1000.0
        lp = []
        for b in range(8):
            a = absorption[b] + 4 * air[b] * volume / surface
            big_r = a * surface / (1 - a)
            lp.append(max(3.0, spectrum[b] + 10 * math.log10(2 / (4 * math.pi * r * r) + 4 / big_r)))
        level = min(lpa(lp, 0.0), own)
        if level >= 1.0:
            energy += 10 ** (level / 10)
    return 10 * math.log10(energy) if energy > 0 else 0.0


rng = random.Random(5)
print("# L W H humidity absorption*8 spectrum*8 n x y z ... expected_dBA")
for case in range(24):
    length, width, height = rng.uniform(3, 30), rng.uniform(3, 20), rng.uniform(2.4, 6)
    humidity = [20.0, 29.9, 30.0, 55.0][case % 4]
    absorption = [round(rng.uniform(0.02, 0.6), 3) for _ in range(8)]
    spectrum = [round(rng.uniform(10, 70), 1) for _ in range(8)]
    n = rng.choice([1, 2, 5, 12, 40])
    positions = [(round(rng.uniform(-width / 2, width / 2) * 1000, 1),
                  round(rng.uniform(-length / 2, length / 2) * 1000, 1), round(height * 1000, 1)) for _ in range(n)]
    length, width, height = (round(v, 2) for v in (length, width, height))
    head = [length, width, height, humidity] + absorption + spectrum + [n]
    coords = [c for p in positions for c in p]
    expected = total(length, width, height, humidity, absorption, spectrum, positions)
    print(" ".join(repr(v) for v in head + coords + [expected]))
