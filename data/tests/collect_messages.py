#!/usr/bin/env python3
"""Lists the literal texts handed to the message routines without a number.

Usage: collect_messages.py OUTPUT ROOT DIR...

Scans the C++ sources under ROOT/DIR (test folders left out) for the calls
of the routines that show a message box and writes OUTPUT as C++ table rows
{"text", "file:line"}: every string literal in the message argument of a
call that reads no language text for it (the gw boxes, the system's boxes,
TavApi's box, and the number-taking boxes when their number is 0). A
literal inside a call in that argument is left out: the call makes the
text (a language text read by number with the literal as its default).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from collect_texts import cxx, literal, run, strip_preprocessor, tokens  # noqa: E402

# Routine: (index of the message argument, index of its text number or None).
ROUTINES = {
    'gwmsgbox': (1, None),
    'gwmsgbox_dialog': (1, None),
    'gwmsg_info': (1, None),
    'gwmsg_infof': (1, None),
    'gwmsg_okcancel': (1, None),
    'gwmsg_yesno': (1, None),
    'gwmsg_yesnocancel': (1, None),
    'MessageBox': (1, None),
    'MessageBoxA': (1, None),
    'MessageBoxW': (1, None),
    'qa_msgbox': (2, None),
    'app_msgbox': (2, 1),
    'app_msgbox_kind': (2, 1),
    'app_msgbox_named': (2, 1),
    'qlg_okmsg': (2, 1),
    'qlg_okcancelmsg': (2, 1),
    # The program's own wrappers around them.
    'app_message_timed': (1, None),
    'warning_box': (0, None),
    'cadexp_tell_text': (2, 1),
    'dxfexp_tell': (2, 1),
    'qpdsrc_show': (1, None),
    'qpdsrc_show_text': (2, 1),
    'show_module_message': (2, 1),
}


def calls(toks):
    """Yields (routine, arguments, line) for each call of a routine; an
    argument is its list of (kind, value, depth) tokens, depth 0 directly
    in the argument, deeper inside a call or brackets there."""
    toks = list(toks)
    for i, (kind, value, line) in enumerate(toks):
        short = value.split('::')[-1] if kind == 'name' else None
        if short not in ROUTINES or i + 1 >= len(toks) or toks[i + 1][1] != '(':
            continue
        args = [[]]
        depth = 0
        called = []  # whether each open bracket belongs to a call
        for k, v, _ in toks[i + 2:]:
            if k == 'punct' and v in '([{':
                called.append(v == '(' and bool(args[-1]) and args[-1][-1][0] == 'name')
                args[-1].append((k, v, depth))
                depth += 1 if called[-1] else 0
                continue
            if k == 'punct' and v in ')]}':
                if not called:
                    break
                depth -= 1 if called.pop() else 0
                args[-1].append((k, v, depth))
                continue
            if k == 'punct' and v == ',' and not called:
                args.append([])
                continue
            args[-1].append((k, v, depth))
        yield short, args, line


def unnumbered(routine, args):
    """The literals of the message argument shown as they are written."""
    text_at, number_at = ROUTINES[routine]
    if len(args) <= text_at:
        return []
    if number_at is not None:
        number = args[number_at]
        if not (len(number) == 1 and number[0][1] in ('0', 'nullptr', 'NULL')):
            return []
    found = []
    run = []
    for kind, value, depth in args[text_at] + [('end', '', 0)]:
        if kind == 'string' and depth == 0:
            run.append(literal(value))
            continue
        if run:
            found.append(''.join(run))
            run = []
    return found


def collect(path, shown):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = strip_preprocessor(f.read())
    return [(message, '%s:%d' % (shown, line))
            for routine, args, line in calls(tokens(text))
            for message in unnumbered(routine, args)]


def main():
    run('usage: collect_messages.py OUTPUT ROOT DIR...', collect,
        lambda found: ''.join('{%s, %s},\n' % (cxx(m), cxx(w)) for m, w in found))


if __name__ == '__main__':
    main()
