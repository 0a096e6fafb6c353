#!/usr/bin/env python3
"""Writes panel_splits.txt: for every panel count N from 1 to 50 and every
group count P from ceil(N / 5) to min(N, 10), every split of N panels into
exactly P groups of 1 to 5 panels, parts in non-increasing order, found by
brute force over all P-tuples and listed in descending lexicographic order.
Line format: N P split split ...
Run: python3 panel_splits.py > panel_splits.txt"""
import itertools

print("# panels groups splits...")
for n in range(1, 51):
    for p in range((n + 4) // 5, min(n, 10) + 1):
        found = set()
        for parts in itertools.combinations_with_replacement(range(5, 0, -1), p):
            if sum(parts) == n:
                found.add(tuple(sorted(parts, reverse=True)))
        ordered = sorted(found, reverse=True)
        print(n, p, " ".join("-".join(str(x) for x in s) for s in ordered))
