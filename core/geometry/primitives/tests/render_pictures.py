#!/usr/bin/env python3
"""Renders the primitives' edge pictures that the tests left in dxf-out with an independent renderer
(ezdxf's drawing add-on and matplotlib), one sheet of six views per primitive, for looking at them:
    render_pictures.py BIN/dxf-out OUTPUT-FOLDER [NAME ...]"""
import pathlib
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402


def render_sheet(folder, name, out):
    files = sorted(folder.glob(f"{name}_*.dxf"))
    if not files:
        return False
    fig, axes = plt.subplots(2, (len(files) + 1) // 2, figsize=(12, 8))
    for ax, path in zip(axes.flat, files):
        doc = ezdxf.readfile(str(path))
        msp = doc.modelspace()
        properties = LayoutProperties.from_layout(msp)
        properties.set_colors("#ffffff")
        Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
            msp, finalize=True, layout_properties=properties)
        ax.set_title(path.stem[len(name) + 1:])
    fig.savefig(out / f"{name}.png", dpi=60, facecolor="white")
    plt.close(fig)
    return True


def main():
    folder, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    names = sys.argv[3:] or ["ball", "ballsegment", "cduct", "arcface", "cc_collar", "cp_collar", "creduction", "elbow", "nut", "rcreduction", "torus"]
    return 0 if all(render_sheet(folder, n, out) for n in names) else 1


if __name__ == "__main__":
    sys.exit(main())
