"""Reads the result files the scripted-calculation tests leave in a folder with Python's csv reader
(tab-separated): in every product block each row has as many cells as its header line."""
import csv
import pathlib
import sys


def check(path):
    problems = []
    with open(path, newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    for i, row in enumerate(rows):
        if not row or not row[0].endswith("calculation results"):
            continue
        width = len(rows[i + 1])
        for j in range(i + 2, len(rows)):
            if not rows[j]:
                break
            if len(rows[j]) != width:
                problems.append(f"{path.name}:{j + 1}: {len(rows[j])} cells, header {width}")
    return problems


def main(folder):
    files = sorted(pathlib.Path(folder).glob("*.txt"))
    problems = [p for f in files for p in check(f)]
    for p in problems:
        print(p)
    if not files:
        print(f"no result files in {folder}")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
