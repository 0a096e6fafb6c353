#!/usr/bin/python3
"""Compressed cabinets for the update manager's installation tests.

    make_cabinets.py make <folder>    writes <folder>/files/<name> and, made by
                                      gcab with zip compression, the cabinet
                                      <folder>/<name>.cab;
                                      each is checked with cabextract, and a
                                      damaged copy must fail that check
    make_cabinets.py clear <folder>   removes <folder>

The server side of an update packs with a cabinet tool of its own; these
cabinets come from another one than the tests' stored cabinets, so the
installation is held against real compressed data.
"""
import os
import random
import shutil
import subprocess
import sys


def contents():
    rows = "".join("row %05d value %d\r\n" % (i, (i * 7919) % 1000) for i in range(8000))
    noise = random.Random(7)
    return {
        # Many 32 KB blocks whose matches reach back into earlier blocks.
        "tavdesign.exe": rows.encode("ascii"),
        # Bytes that do not compress: the compressor stores its blocks.
        "fi_texts.dat": bytes(noise.getrandbits(8) for _ in range(70000)),
        "tav.ini": b"[SETTINGS]\r\nLanguageSet=EN\r\n",
        "empty.txt": b"",
    }


def check(cab, should_pass):
    result = subprocess.run(["cabextract", "-q", "-t", cab], capture_output=True)
    if (result.returncode == 0) != should_pass:
        sys.exit("cabextract %s %s" % ("refused" if should_pass else "accepted", cab))


def make(folder):
    shutil.rmtree(folder, ignore_errors=True)
    files = os.path.join(folder, "files")
    os.makedirs(files)
    for name, data in contents().items():
        with open(os.path.join(files, name), "wb") as f:
            f.write(data)
        cab = os.path.join(folder, name + ".cab")
        subprocess.run(["gcab", "-c", "-z", "-n", cab, os.path.join(files, name)], check=True)
        check(cab, True)
    with open(os.path.join(folder, "tavdesign.exe.cab"), "rb") as f:
        damaged = bytearray(f.read())
    for i in range(200, 260):
        damaged[i] ^= 0x55
    bad = os.path.join(folder, "damaged.cab")
    with open(bad, "wb") as f:
        f.write(damaged)
    check(bad, False)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "clear"):
        sys.exit("usage: make_cabinets.py make|clear <folder>")
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        shutil.rmtree(sys.argv[2], ignore_errors=True)


if __name__ == "__main__":
    main()
