#!/usr/bin/env python3
"""Fails when a file of core/geometry includes a header of a layer above its own.

Usage: check_layers.py GEOMETRY_DIR LAYER...
Each LAYER argument names the folders of one layer, separated by spaces,
bottom layer first. A source of a folder may include headers of its own layer
and of the layers below. Tests and benches (a folder's tests/ and bench/) stand
on top of the whole library: they reach a folder through the layers above it
(a primitive through the generators, the engine through its classes), so they
may include any layer and the shared test helpers in tests_common/. Headers in
the root of core/geometry only forward to their folder and are for programs
outside the library, so no source includes them.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"geometry/([^"]+)"')
TEST_HELPERS = "tests_common"


def folder_layers(layer_args):
    layers = {}
    for rank, names in enumerate(layer_args):
        for name in names.split():
            if name in layers:
                sys.exit("check_layers: folder %s is in two layers" % name)
            layers[name] = rank
    return layers


def include_target(path):
    """The folder an included "geometry/..." path belongs to; None for a root header."""
    parts = path.split("/")
    return parts[0] if len(parts) > 1 else None


def check(root, layers):
    top = max(layers.values()) + 1
    faults = []
    unknown = set()
    for entry in sorted(os.listdir(root)):
        folder_dir = os.path.join(root, entry)
        if not os.path.isdir(folder_dir):
            continue
        if entry == TEST_HELPERS or entry == "tests":
            continue
        if entry not in layers:
            unknown.add(entry)
            continue
        own = layers[entry]
        for dirpath, _dirs, files in os.walk(folder_dir):
            rel_dir = os.path.relpath(dirpath, folder_dir).split(os.sep)
            if rel_dir[0] in ("tests", "bench"):
                continue
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for line_no, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = include_target(match.group(1))
                        if target is None or target == TEST_HELPERS:
                            rank = top
                        elif target in layers:
                            rank = layers[target]
                        else:
                            unknown.add(target)
                            continue
                        if rank > own:
                            faults.append("%s:%d: %s (layer %d) includes geometry/%s (layer %s)"
                                          % (os.path.relpath(path, root), line_no, entry, own,
                                             match.group(1),
                                             rank if rank < top else "outside the layers"))
    return faults, unknown


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    root = argv[1]
    layers = folder_layers(argv[2:])
    faults, unknown = check(root, layers)
    for fault in faults:
        print(fault)
    for name in sorted(unknown):
        print("core/geometry/%s is in no layer: name it in the layer list" % name)
    if faults or unknown:
        print("%d fault(s), %d folder(s) in no layer" % (len(faults), len(unknown)))
        return 1
    print("core/geometry: every include points to its own layer or one below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
