#!/usr/bin/env python3
"""Reads every PNG that the geometry-object tests left in a folder with independent tools: each must
pass pngcheck, and Pillow must read it as RGBA of the size its .expect file gives ("size W H")."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tests" / "support"))
import output_check  # noqa: E402


def check(expect_path):
    png_path = expect_path.with_suffix(".png")
    size, _ = output_check.read_expect(expect_path)
    image, problems = output_check.read_png(png_path)
    if image is None:
        return problems
    with image:
        if image.mode != "RGBA" or image.size != size:
            return [f"{png_path.name}: {image.mode} {image.size}, expected RGBA {size}"]
        if len(image.getcolors(maxcolors=1 << 20) or []) < 2:
            return [f"{png_path.name}: a single colour"]
    return []


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "geometry pictures"))
