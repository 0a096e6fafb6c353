"""Reads the lock files the update manager's tests leave in a folder: each
<name>.lck must be 200 bytes of UTF-16LE without a byte-order mark, the
holder named in <name>.expect followed by "*" up to 100 characters."""
import pathlib
import sys


def check(lock_path):
    holder = lock_path.with_suffix(".expect").read_text()
    data = lock_path.read_bytes()
    if len(data) != 200:
        return [f"{lock_path.name}: {len(data)} bytes, not 200"]
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return [f"{lock_path.name}: starts with a byte-order mark"]
    text = data.decode("utf-16-le")
    expected = (holder + "*" * 100)[:100]
    if text != expected:
        return [f"{lock_path.name}: holds {text!r}, expected {expected!r}"]
    return []


def main():
    folder = pathlib.Path(sys.argv[1])
    locks = sorted(folder.glob("*.lck"))
    if not locks:
        print(f"no lock files in {folder}")
        return 1
    problems = [p for lock in locks for p in check(lock)]
    for p in problems:
        print(p)
    print(f"{len(locks)} lock files read, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
