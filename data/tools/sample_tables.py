"""The reader of the sample set's text tables, shared by the data scripts.

A table is a list of records: a head line "[CLASS ID]" and under it one
line "NUMBER = VALUE" for each attribute; other lines are comments or
blank. A value keeps the form its table gives it (quoted texts, lists);
text() takes the first quoted text out of one.
"""
import os
import re

_HEAD = re.compile(r"\[(\S+) ([^\]]+)\]$")
_VALUE = re.compile(r"(\d+) = (.*)$")
_QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def records(path):
    """The records of one table: [(class, id, {attribute: value as given})]."""
    out = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            head = _HEAD.match(line)
            if head:
                out.append((head.group(1), head.group(2), {}))
                continue
            value = _VALUE.match(line)
            if value and out:
                out[-1][2][int(value.group(1))] = value.group(2)
    return out


def tables(folder):
    """The records of every table of a folder, by file name."""
    out = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            out.extend(records(os.path.join(folder, name)))
    return out


def text(value):
    """The first quoted text of a value, unescaped; the value itself when unquoted."""
    if value is None:
        return ""
    quoted = _QUOTED.match(value)
    return quoted.group(1).replace('\\"', '"') if quoted else value
