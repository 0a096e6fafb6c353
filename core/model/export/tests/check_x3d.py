#!/usr/bin/env python3
"""Reads every scene the X3D tests left in a folder (each named by a .expect file beside it): xmllint accepts it (the HTML page with its
HTML parser), every coordIndex lies inside its Coordinate list, a TextureCoordinate list has one
point per vertex, and every PNG data URL decodes (base64) to a PNG that Pillow and pngcheck accept."""
import base64
import io
import pathlib
import re
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[4] / "tests" / "support"))
import output_check  # noqa: E402

FACESET = re.compile(r'<IndexedFaceSet[^>]*coordIndex="([^"]*)">\s*<Coordinate point="([^"]*)">'
                     r'\s*</Coordinate>\s*(?:<TextureCoordinate point="([^"]*)">)?')
DATA_URL = re.compile(r'url="data:image/png;base64,([^"]*)"')


def check(path):
    problems = []
    args = ["xmllint", "--noout"] + (["--html"] if path.suffix == ".html" else []) + [str(path)]
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0 or (path.suffix != ".html" and run.stderr.strip()):
        problems.append(f"{path.name}: xmllint: {run.stderr.strip()[:300]}")
    text = path.read_text(encoding="latin-1")
    if path.suffix == ".html":
        # The HTML parser is lenient: the scene inside the page must be well-formed XML as well.
        scene = text[text.find("<X3D"):text.rfind("</X3D>") + 6]
        run = subprocess.run(["xmllint", "--noout", "-"], input=scene, capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            problems.append(f"{path.name}: xmllint (scene): {run.stderr.strip()[:300]}")
    sets = FACESET.findall(text)
    if not sets:
        problems.append(f"{path.name}: no face sets")
    for index, (coord_index, points, tex) in enumerate(sets):
        vertices = len(points.split()) // 3
        if len(points.split()) % 3:
            problems.append(f"{path.name}: face set {index}: coordinates not in threes")
        for i in (int(v) for v in coord_index.split()):
            if i < -1 or i >= vertices:
                problems.append(f"{path.name}: face set {index}: index {i} outside {vertices} vertices")
                break
        if tex and len(tex.split()) != 2 * vertices:
            problems.append(f"{path.name}: face set {index}: {len(tex.split()) // 2} texture points, {vertices} vertices")
    urls = DATA_URL.findall(text)
    if not urls:
        problems.append(f"{path.name}: no texture")
    for url in urls:
        png = base64.b64decode(url, validate=True)
        Image.open(io.BytesIO(png)).verify()
        with tempfile.NamedTemporaryFile(suffix=".png") as f:
            f.write(png)
            f.flush()
            if subprocess.run(["pngcheck", "-q", f.name], capture_output=True).returncode != 0:
                problems.append(f"{path.name}: pngcheck refuses a texture")
    return problems


if __name__ == "__main__":
    sys.exit(output_check.check_folder(lambda expect: check(expect.with_suffix("")), "scenes"))
