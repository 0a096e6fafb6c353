#!/usr/bin/env python3
"""Reads every PNG that the drawing tests left in a folder with independent tools: each must pass
pngcheck, and Pillow must read it as RGBA of the size its .expect file gives, with a white
background and red within one pixel of each point the file lists.
An .expect file holds "size W H" and any number of "red X Y" lines."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "support"))
import output_check  # noqa: E402

WHITE = (255, 255, 255)
RED = (255, 0, 0)


def red_near(image, x, y):
    width, height = image.size
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            px, py = x + dx, y + dy
            if 0 <= px < width and 0 <= py < height and image.getpixel((px, py))[:3] == RED:
                return True
    return False


def check(expect_path):
    png_path = expect_path.with_suffix(".png")
    size, reds = output_check.read_expect(expect_path)
    image, problems = output_check.read_png(png_path)
    if image is None:
        return problems
    with image:
        if image.mode != "RGBA":
            problems.append(f"{png_path.name}: mode {image.mode}, expected RGBA")
        if image.size != size:
            problems.append(f"{png_path.name}: size {image.size}, expected {size}")
            return problems
        rgba = image.convert("RGBA")
        colours = rgba.getcolors(maxcolors=1 << 20)
        commonest = max(colours)[1]
        if commonest != WHITE + (255,):
            problems.append(f"{png_path.name}: background {commonest}, expected opaque white")
        for x, y in reds:
            if not red_near(rgba, x, y):
                problems.append(f"{png_path.name}: no red within 1 px of {x}, {y}")
        if not reds:
            problems.append(f"{png_path.name}: no red points listed")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "pictures"))
