#!/usr/bin/python3
"""Makes the pictures of the sample set.

    make_pictures.py SOURCE_DIR DATA_DIR OFFLINE_DIR

From the text tables of the catalogue it writes, into OFFLINE_DIR, a
thumbnail "<ID>_plst.<FORM>" of every catalogue product as the HTML download
names it (PNG, some GIF or BMP); into DATA_DIR a second form of one
thumbnail, which the offline picture search must pass over, and the
location-window pictures that technical attribute 1520 names. The offline
pages that show the thumbnails are made by make_pages.py. The output depends
on the tables only, so a rebuild gives the same bytes.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from sample_tables import records, tables, text  # noqa: E402

# Thumbnail forms other than PNG.
OTHER_FORMS = {"QAR": "gif", "QAF": "bmp", "NAQ": "gif"}
# JEN's thumbnail in a second form in the data folder, searched before the
# offline folder: the search takes the PNG all the same.
SECOND_FORM = ("JEN", "gif")
SIZE = (160, 120)


def product_picture(kind, seed):
    """A drawing of a product of catalogue type kind (same input, same pixels)."""
    image = Image.new("RGB", SIZE, (255, 255, 255))
    d = ImageDraw.Draw(image)
    grey, dark = (200, 204, 210), (60, 64, 72)
    shade = (80 + seed * 37 % 120, 110 + seed * 53 % 100, 160 + seed * 29 % 80)
    if kind in (1, 6):  # beams and panels: a long casing with slots or a grid
        d.rectangle([10, 40, 150, 80], fill=grey, outline=dark)
        for x in range(20, 141, 10) if kind == 6 else range(20, 121, 30):
            d.line([x, 46, x, 74] if kind == 6 else [x, 50, x + 20, 50], fill=shade, width=2)
    elif kind == 5:  # dampers: a duct with a blade
        d.ellipse([40, 20, 120, 100], fill=grey, outline=dark, width=2)
        d.line([50, 90, 110, 30], fill=shade, width=5)
    elif kind == 2:  # plenum boxes
        d.polygon([(30, 40), (100, 40), (130, 20), (130, 80), (100, 100), (30, 100)], fill=grey, outline=dark)
        d.ellipse([110, 35, 126, 51], outline=shade, width=3)
    else:  # diffusers, grilles and units: a face with rings
        d.rectangle([30, 10, 130, 110], fill=grey, outline=dark)
        for r in (40, 28, 16):
            d.ellipse([80 - r, 60 - r, 80 + r, 60 + r], outline=shade, width=2)
    return image


def save(image, path, form):
    if form == "gif":
        image.convert("P", palette=Image.ADAPTIVE, colors=16).save(path, "GIF")
    elif form == "bmp":
        image.save(path, "BMP")
    else:
        image.save(path, "PNG", optimize=False)


def main(source, data_dir, offline):
    os.makedirs(offline, exist_ok=True)
    os.makedirs(data_dir, exist_ok=True)
    catalogue = tables(os.path.join(source, "catalogue"))
    products = {ident: attrs for cls, ident, attrs in catalogue if cls == "C"}
    for n, (ident, attrs) in enumerate(sorted(products.items())):
        image = product_picture(int(text(attrs.get(1128, "0"))), n)
        form = OTHER_FORMS.get(ident, "png")
        save(image, os.path.join(offline, "%s_plst.%s" % (ident, form.upper())), form)
        if ident == SECOND_FORM[0]:
            save(image, os.path.join(data_dir, "%s_plst.%s" % (ident, SECOND_FORM[1].upper())), SECOND_FORM[1])
    for path in (os.path.join(source, "techdata", n) for n in sorted(os.listdir(os.path.join(source, "techdata")))):
        for cls, ident, attrs in records(path):
            for entry in filter(None, text(attrs.get(1520, "")).split(";")):
                name = entry.split(":")[0]
                image = product_picture(5, len(name)).transpose(Image.FLIP_LEFT_RIGHT)
                save(image, os.path.join(data_dir, name), name.rsplit(".", 1)[1].lower())


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: make_pictures.py SOURCE_DIR DATA_DIR OFFLINE_DIR")
    main(*sys.argv[1:])
