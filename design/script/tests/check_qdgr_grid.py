"""Reads the diagram picture the scripted-calculation tests leave in a folder (qdgr_three.png) with
Pillow and finds the vertical grid lines in the band above the first bar: each must lie within a pixel
of x(q) on the logarithmic airflow axis, and every grid airflow inside the frame must have its line."""
import math
import pathlib
import sys

from PIL import Image

# The picture of three entries: 1450 x 400 pixels, the airflow axis from 20 to 900 l/s between
# x = 400 and x = 1250, the band looked at one row unit (30) plus 8 pixels below the top.
WIDTH, HEIGHT = 1450, 400
Q_LOW, Q_HIGH = 20.0, 900.0
X0, X1 = 400, 1250
ROW = 38
FACTORS = (1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 6.0, 7.0, 8.0, 9.0)


def x_of(q):
    return X0 + (math.log10(q) - math.log10(Q_LOW)) * (X1 - X0) / (math.log10(Q_HIGH) - math.log10(Q_LOW))


def expected_lines():
    lines = []
    for decade in (10.0, 100.0, 1000.0):
        for f in FACTORS:
            q = f * decade
            x = x_of(q)
            if 0.98 * Q_LOW <= q <= 1.02 * Q_HIGH and X0 + 3 < x <= X1 - 3:
                lines.append(x)
    return lines


def found_lines(image):
    pixels = image.convert("RGB").load()

    def dark(x):
        return all(c < 128 for c in pixels[x, ROW])

    lines = []
    x = X0 + 4
    while x < X1 - 2:
        if not dark(x):
            x += 1
            continue
        start = x
        while dark(x):
            x += 1
        lines.append(0.5 * (start + x - 1))
    return lines


def check(path):
    with Image.open(path) as image:
        if image.size != (WIDTH, HEIGHT):
            return [f"{path.name}: size {image.size}, expected {(WIDTH, HEIGHT)}"]
        found = found_lines(image)
    expected = expected_lines()
    if len(found) != len(expected):
        return [f"{path.name}: {len(found)} grid lines at {found}, expected {len(expected)} at {expected}"]
    return [f"{path.name}: line at {f}, x(q) {e:.2f}" for f, e in zip(found, expected) if abs(f - e) > 1.0]


def main(folder):
    path = pathlib.Path(folder) / "qdgr_three.png"
    if not path.exists():
        print(f"no {path.name} in {folder}")
        return 1
    problems = check(path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
