"""Shared driver of the host-side checks that ctest runs on files the Wine tests leave in a folder:
each file to check has a .expect file beside it naming what it must hold."""
import pathlib
import subprocess
import sys


def read_expect(expect_path):
    """The size ("size W H") and the red points ("red X Y" lines) an .expect file lists."""
    size = None
    reds = []
    for line in expect_path.read_text().splitlines():
        words = line.split()
        if words and words[0] == "size":
            size = (int(words[1]), int(words[2]))
        elif words and words[0] == "red":
            reds.append((int(words[1]), int(words[2])))
    return size, reds


def read_png(png_path):
    """Checks the file with pngcheck and reads it whole with Pillow: (the image, []), or (None, [the
    problem]). The caller closes the image."""
    run = subprocess.run(["pngcheck", str(png_path)], capture_output=True, text=True)
    if run.returncode != 0:
        return None, [f"{png_path.name}: pngcheck: {run.stdout.strip()} {run.stderr.strip()}"]
    from PIL import Image

    image = Image.open(png_path)
    try:
        image.load()
    except OSError as e:
        image.close()
        return None, [f"{png_path.name}: Pillow cannot read it: {e}"]
    return image, []


def check_folder(check, what):
    """Runs check(expect_path) -> list of problems on every *.expect in the folder given as the
    first argument; prints the problems and a summary, and gives the exit code (1 when there is
    nothing to check or a problem was found)."""
    folder = pathlib.Path(sys.argv[1])
    expects = sorted(folder.glob("*.expect"))
    if not expects:
        print(f"no {what} to check in {folder}")
        return 1
    problems = []
    for e in expects:
        problems += check(e)
    for p in problems:
        print(p)
    print(f"{len(expects)} {what} read, {len(problems)} problems")
    return 1 if problems else 0
