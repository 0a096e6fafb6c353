#!/usr/bin/env python3
"""Reads every PNG that the texture tests left in a folder with independent tools: each must pass
pngcheck, and Pillow must read it with the size its .expect file gives and red at each point it
lists ("size W H" and "red X Y" lines)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "support"))
import output_check  # noqa: E402


def check(expect_path):
    png_path = expect_path.with_suffix(".png")
    size, reds = output_check.read_expect(expect_path)
    image, problems = output_check.read_png(png_path)
    if image is None:
        return problems
    with image:
        if image.size != size:
            return [f"{png_path.name}: size {image.size}, expected {size}"]
        rgb = image.convert("RGB")
        for x, y in reds:
            if rgb.getpixel((x, y)) != (255, 0, 0):
                problems.append(f"{png_path.name}: {rgb.getpixel((x, y))} at {x}, {y}, expected red")
        whites = sum(1 for x in range(size[0]) for y in range(size[1]) if rgb.getpixel((x, y)) == (255, 255, 255))
        if whites != size[0] * size[1] - len(reds):
            problems.append(f"{png_path.name}: {whites} white pixels")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "textures"))
