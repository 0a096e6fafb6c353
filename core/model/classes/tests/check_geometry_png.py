#!/usr/bin/env python3
"""Reads every PNG that the geometry-object tests left in a folder with independent tools: each must
pass pngcheck, and Pillow must read it as RGBA of the size its .expect file gives ("size W H")."""
import pathlib
import subprocess
import sys

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tests" / "support"))
import output_check  # noqa: E402


def check(expect_path):
    png_path = expect_path.with_suffix(".png")
    size, _ = output_check.read_expect(expect_path)
    run = subprocess.run(["pngcheck", str(png_path)], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{png_path.name}: pngcheck: {run.stdout.strip()} {run.stderr.strip()}"]
    with Image.open(png_path) as image:
        try:
            image.load()
        except OSError as e:
            return [f"{png_path.name}: Pillow cannot read it: {e}"]
        if image.mode != "RGBA" or image.size != size:
            return [f"{png_path.name}: {image.mode} {image.size}, expected RGBA {size}"]
        if len(image.getcolors(maxcolors=1 << 20) or []) < 2:
            return [f"{png_path.name}: a single colour"]
    return []


if __name__ == "__main__":
    sys.exit(output_check.check_folder(check, "geometry pictures"))
