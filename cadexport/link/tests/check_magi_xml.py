#!/usr/bin/env python3
"""Parses the XML messages the link tests leave in a folder, as MagiCAD would take them: each
name.xml must be well-formed XML declaring ISO-8859-1, and each line "path<TAB>text" of name.expect
must find the element at that path (below the root) holding exactly that text once unescaped."""
import pathlib
import sys
import xml.etree.ElementTree as ET


def check(xml_path):
    raw = xml_path.read_bytes()
    problems = []
    if not raw.startswith(b'<?xml version="1.0" encoding="ISO-8859-1"?>\r\n'):
        problems.append(f"{xml_path}: no ISO-8859-1 declaration")
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as error:
        return problems + [f"{xml_path}: {error}"]
    expect = xml_path.with_suffix(".expect").read_bytes().decode("latin-1")
    for line in expect.splitlines():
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
        print(f"no messages in {folder}")
        return 1
    problems = [p for f in files for p in check(f)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
