#!/usr/bin/env python3
"""Lists every language text the modules read by number with a default.

Usage: collect_texts.py OUTPUT ROOT DIR...

Scans the C++ sources under ROOT/DIR (test folders left out) for the calls
that fetch a text by number and fall back to a default, and for the tables
that pair a text number with its default, and writes OUTPUT as C++ table
rows: {number, "default", "file:line"}. The number and default are read as
literals; a call whose number is not a literal is not listed (its number
comes from a table or a constant that is listed where it is written).
"""
import os
import re
import sys

# Functions whose text number and default are not neighbouring arguments:
# (index of the number, index of the default).
KNOWN = {
    'qlg_copy_def': (1, 3),
    'qlg_copy_wsz_def': (1, 3),
    'qlg_copy_columns_def': (2, 4),
    'qlg_copy_columns_wsz_def': (2, 4),
    'qa_popup_add': (1, 4),
    'qa_popup_add_wsz': (1, 4),
    'qa_popup_add_submenu': (1, 4),
    'qa_popup_add_submenu_wsz': (1, 4),
}

# Calls where a number before a text is no text number.
NOT_TEXTS = re.compile(
    r'(printf|scanf|strn?cpy|strn?cat|_s$|MultiByteToWideChar|WideCharToMultiByte|'
    r'GetPrivateProfile|WritePrivateProfile|CreateFont|TextOut|DrawText|memcmp|'
    r'compare|substr|find|replace|assign|append|insert|write|fprintf|EXPECT|ASSERT|'
    r'static_assert|Fault|fault|throw|error_at|fail)', re.I)

# Text numbers in use start here; smaller numbers beside a text are sizes,
# control ids or counts.
FIRST_TEXT = 1000

TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|[LuU])?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:[LuU])?'(?:\\.|[^'\\\n])+')
  | (?P<number>\b(?:0[xX][0-9a-fA-F]+|\d+(?:\.\d*)?(?:[eE][+-]?\d+)?)[uUlLfF]*\b)
  | (?P<name>[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*)
  | (?P<punct>[(){}\[\],;]|[^\sA-Za-z_0-9"'(){}\[\],;]+)
  | (?P<newline>\n)
''', re.S | re.X)

ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '\\': '\\', '"': '"', "'": "'", '0': '\0'}


def literal(token):
    body = token[token.index('"') + 1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        n = body[i + 1]
        if n == 'x':
            m = re.match(r'[0-9a-fA-F]+', body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif n == 'u':
            out.append(chr(int(body[i + 2:i + 6], 16)))
            i += 6
        else:
            out.append(ESCAPES.get(n, n))
            i += 2
    return ''.join(out)


def tokens(text):
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        value = m.group(kind)
        if kind == 'newline':
            line += 1
            continue
        if kind == 'comment':
            line += value.count('\n')
            continue
        yield kind, value, line


def strip_preprocessor(text):
    # Directive lines become empty lines so that line numbers stay right.
    return re.sub(r'^[ \t]*#[^\n]*', '', text, flags=re.M)


class Argument:
    def __init__(self):
        self.parts = []  # (kind, value, line)

    def number(self):
        if len(self.parts) == 1 and self.parts[0][0] == 'number' and self.parts[0][1].isdigit():
            return int(self.parts[0][1])
        return None

    def text(self):
        if self.parts and all(p[0] == 'string' for p in self.parts):
            return ''.join(literal(p[1]) for p in self.parts)
        return None


def groups(toks):
    """Yields (callee, arguments) of every parenthesised or braced list."""
    stack = []  # (callee, closing, args)
    previous = None
    for kind, value, line in toks:
        if kind == 'punct' and value in '({[':
            callee = previous[1] if previous and previous[0] == 'name' and value == '(' else (
                '{}' if value == '{' else '')
            stack.append((callee, {'(': ')', '{': '}', '[': ']'}[value], [Argument()]))
        elif kind == 'punct' and value in ')}]':
            while stack:
                callee, closing, args = stack.pop()
                if stack:
                    stack[-1][2][-1].parts.append(('group', callee, line))
                yield callee, args
                if closing == value:
                    break
        elif kind == 'punct' and value == ';':
            # A statement ends every list but the braces around it.
            while stack and stack[-1][1] != '}':
                callee, _, args = stack.pop()
                yield callee, args
            if stack:
                stack[-1][2].append(Argument())
        elif stack and kind == 'punct' and value == ',':
            stack[-1][2].append(Argument())
        elif stack:
            stack[-1][2][-1].parts.append((kind, value, line))
        previous = (kind, value)


def pairs(callee, args):
    short = callee.split('::')[-1]
    if short in KNOWN:
        n, d = KNOWN[short]
        if len(args) > max(n, d):
            yield args[n], args[d]
        return
    if NOT_TEXTS.search(short):
        return
    for a, b in zip(args, args[1:]):
        yield a, b


def collect(path, shown):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = strip_preprocessor(f.read())
    found = []
    for callee, args in groups(tokens(text)):
        for a, b in pairs(callee, args):
            number, default = a.number(), b.text()
            if number is None or default is None or number < FIRST_TEXT:
                continue
            found.append((number, default, '%s:%d' % (shown, a.parts[0][2])))
    return found


def cxx(text):
    out = []
    for c in text:
        if c in '\\"':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif c == '\r':
            out.append('\\r')
        elif c == '\t':
            out.append('\\t')
        elif ord(c) < 0x20 or ord(c) > 0x7e:
            out.append('\\x%02x' % ord(c) if ord(c) < 0x100 else '\\u%04x' % ord(c))
            out.append('" "')  # a hex escape ends at the next literal
        else:
            out.append(c)
    return '"' + ''.join(out) + '"'


def sources(root, folders):
    """Yields (path, path shown) of the C++ sources under ROOT/DIR, test and
    benchmark folders left out."""
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d not in ('tests', 'bench'))
            for name in sorted(files):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(base, name)
                    yield path, os.path.relpath(path, root)


def write_rows(output, rows):
    """Writes the rows unless the file holds them already, so that what
    includes it is not compiled again for nothing."""
    old = None
    if os.path.exists(output):
        with open(output, encoding='utf-8') as f:
            old = f.read()
    if rows != old:
        with open(output, 'w', encoding='utf-8') as f:
            f.write(rows)


def run(usage, collect_file, rows):
    """The command OUTPUT ROOT DIR...: what collect_file (path, path shown)
    finds in the sources, made into rows, written to OUTPUT."""
    if len(sys.argv) < 4:
        sys.exit(usage)
    output, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    write_rows(output, rows([row for path, shown in sources(root, folders) for row in collect_file(path, shown)]))


def main():
    run('usage: collect_texts.py OUTPUT ROOT DIR...', collect,
        lambda found: ''.join('{%d, %s, %s},\n' % (n, cxx(d), cxx(w)) for n, d, w in sorted(found)))


if __name__ == '__main__':
    main()
