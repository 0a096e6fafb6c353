#!/usr/bin/env python3
"""Parses the XML the TavMagi tests leave in a folder, as its reader would take it. A message to
MagiCAD (name.xml) must be well-formed XML declaring ISO-8859-1; a Revit clipboard block is kept as it
was on the clipboard (UTF-16 without byte-order mark, with its terminating zero) and must declare
utf-16 and have the root "tavProduct". Each line "path<TAB>text" of name.expect must find the element
at that path (below the root) holding exactly that text once unescaped; a line "!path" must find none."""
import pathlib
import sys
import xml.etree.ElementTree as ET


def declared(raw):
    """The text the file must begin with and the XML bytes to parse, or None when it is not whole."""
    if raw.startswith(b"<\0"):
        if raw[-2:] != b"\0\0":
            return None
        body = raw[:-2]
        return body.decode("utf-16-le"), '<?xml version="1.0" encoding="utf-16"?>\r\n', body
    return raw.decode("latin-1"), '<?xml version="1.0" encoding="ISO-8859-1"?>\r\n', raw


def check(xml_path):
    found_text = declared(xml_path.read_bytes())
    if found_text is None:
        return [f"{xml_path}: no terminating zero"]
    text, declaration, body = found_text
    problems = []
    if not text.startswith(declaration):
        problems.append(f"{xml_path}: not declared as {declaration.strip()}")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as error:
        return problems + [f"{xml_path}: {error}"]
    if "utf-16" in declaration and root.tag != "tavProduct":
        problems.append(f"{xml_path}: root {root.tag}")
    expect = xml_path.with_suffix(".expect").read_bytes().decode("latin-1")
    for line in expect.splitlines():
        if line.startswith("!"):
            if root.find(line[1:]) is not None:
                problems.append(f"{xml_path}: {line[1:]} should not be there")
            continue
        path, value = line.split("\t", 1)
        found = root.find(path)
        if found is None:
            problems.append(f"{xml_path}: no element {path}")
        elif found.text != value:
            problems.append(f"{xml_path}: {path} holds {found.text!r}, not {value!r}")
    return problems


def main():
    folder = pathlib.Path(sys.argv[1])
    files = sorted(folder.glob("*.xml"))
    if not files:
        print(f"no XML in {folder}")
        return 1
    problems = [p for f in files for p in check(f)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
