#!/usr/bin/env python3
"""Parses the Revit export's clipboard blocks the tests leave in a folder, as the Revit add-in would
read them: each name.xml is the block as it was (UTF-16 with its terminating zero, no byte-order mark)
and must be well-formed XML declaring utf-16 with the root "tavProduct"; each line "path<TAB>text" of
name.expect must find the element holding exactly that text, each line "!path" must find none."""
import pathlib
import sys
import xml.etree.ElementTree as ET

DECLARATION = '<?xml version="1.0" encoding="utf-16"?>\r\n'


def check(xml_path):
    raw = xml_path.read_bytes()
    if len(raw) < 2 or raw[-2:] != b"\0\0":
        return [f"{xml_path}: no terminating zero"]
    body = raw[:-2]
    problems = []
    if not body.decode("utf-16-le").startswith(DECLARATION):
        problems.append(f"{xml_path}: no utf-16 declaration")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as error:
        return problems + [f"{xml_path}: {error}"]
    if root.tag != "tavProduct":
        problems.append(f"{xml_path}: root {root.tag}")
    for line in xml_path.with_suffix(".expect").read_text(encoding="utf-8").splitlines():
        if line.startswith("!"):
            if root.find(line[1:]) is not None:
                problems.append(f"{xml_path}: {line[1:]} should not be there")
            continue
        path, text = line.split("\t", 1)
        found = root.find(path)
        if found is None:
            problems.append(f"{xml_path}: no element {path}")
        elif found.text != text:
            problems.append(f"{xml_path}: {path} holds {found.text!r}, not {text!r}")
    return problems


def main():
    folder = pathlib.Path(sys.argv[1])
    files = sorted(folder.glob("*.xml"))
    if not files:
        print(f"no clipboard blocks in {folder}")
        return 1
    problems = [p for f in files for p in check(f)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
