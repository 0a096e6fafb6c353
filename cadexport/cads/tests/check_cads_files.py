#!/usr/bin/env python3
"""Reads the CADS family files the export tests leave in the subfolders of a folder, as the CADS
program would: Windows-1252 text with CR LF line ends, tab-separated. Each of the six files must
start with its header row (the columns below, joined by tabs), and every data row must carry one
tab after each of the header's columns."""
import pathlib
import sys

COLUMNS = {
    "Paatelaite1.txt": ["Valmistaja", "Tyyppi", "Suunta", "Tulo/poisto", "Heittopituus", "Otsikko"],
    "Paatelaite2.txt": ["Valmistaja", "Tyyppi", "Koko", "Liitäntäkoko", "Lvinumero1", "Lvinumero2", "Kuvassa",
                        "Symbolityyppi", "Symboli", "Karvomin", "Karvomid", "Karvomax", "Dbmin20", "Dbmin25",
                        "Dbmin30", "Dbmin35", "Dbmid20", "Dbmid25", "Dbmid30", "Dbmid35", "Dbmax20", "Dbmax25",
                        "Dbmax30", "Dbmax35", "Vaimennus", "Vihje"],
    "Palopelti1.txt": ["Valmistaja", "Tyyppi", "Malli", "Otsikko", "Kuvassa"],
    "Palopelti2.txt": ["Valmistaja", "Tyyppi", "Liitäntäkoko", "Lvinumero1", "Symbolityyppi", "Symboli", "Karvo",
                       "Vihje"],
    "Saatolaite1.txt": ["Valmistaja", "Tyyppi", "SP_MP", "Otsikko"],
    "Saatolaite2.txt": ["Valmistaja", "Tyyppi", "Liitäntäkoko", "Lvinumero1", "Symbolityyppi", "Symboli", "Karvomin",
                        "Karvomid", "Karvomax", "Dbmin30", "Dbmin40", "Dbmin50", "Dbmin60", "Dbmid30", "Dbmid40",
                        "Dbmid50", "Dbmid60", "Dbmax30", "Dbmax40", "Dbmax50", "Dbmax60", "Korjaus Kokt", "Vihje"],
}


def check(path, columns):
    raw = path.read_bytes()
    problems = []
    if b"\n" in raw.replace(b"\r\n", b""):
        problems.append(f"{path}: a line does not end with CR LF")
    lines = raw.decode("cp1252").split("\r\n")
    if lines[-1] != "":
        problems.append(f"{path}: the last line has no end")
    lines = lines[:-1]
    if not lines or lines[0].split("\t") != columns:
        problems.append(f"{path}: header {lines[0] if lines else ''!r}")
    for number, line in enumerate(lines[1:], start=2):
        if line.count("\t") != len(columns) or not line.endswith("\t"):
            problems.append(f"{path}:{number}: {line.count(chr(9))} tabs, {len(columns)} columns")
    return problems, len(lines) - 1


def main(folder):
    sets = sorted(p.parent for p in pathlib.Path(folder).glob("*/Paatelaite1.txt"))
    if not sets:
        print(f"no CADS files in {folder}")
        return 1
    problems = []
    rows = 0
    for s in sets:
        for name, columns in COLUMNS.items():
            found, n = check(s / name, columns)
            problems += found
            rows += n
    for p in problems:
        print(p)
    print(f"{len(sets)} sets of CADS files, {rows} rows read, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
