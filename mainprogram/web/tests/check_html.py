#!/usr/bin/python3
"""Host-side check of the pages and pictures the page-writer tests leave in
bin/html-out: each page parsed as HTML with its head items in order, and each
BMP decoded again by Pillow with the pixels the tests drew."""
import os
import re
import sys
from html.parser import HTMLParser

from PIL import Image


class Items(HTMLParser):
    def __init__(self):
        super().__init__()
        self.items = []

    def handle_decl(self, decl):
        self.items.append("!" + decl.split()[0].lower())

    def handle_starttag(self, tag, attrs):
        self.items.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.items.append(tag)

    def handle_endtag(self, tag):
        self.items.append("/" + tag)


def check_page(path, links, footer):
    data = open(path, "rb").read()
    assert data.startswith(b"\xef\xbb\xbf"), "no byte-order mark"
    assert re.search(rb"(?<!\r)\n", data) is None, "a line feed without carriage return"
    parser = Items()
    parser.feed(data[3:].decode("utf-8"))
    parser.close()
    head = ["!doctype", "html", "meta", "meta", "head", "title", "/title"] + ["link"] * links
    head += ["style", "/style", "style", "/style", "/head", "body"]
    got = parser.items[:len(head)]
    assert got == head, "head items %s" % got
    rest = parser.items[len(head):]
    assert rest.count("img") == 1 + footer, "pictures %s" % rest
    assert ("div" in rest) == bool(footer), "footer %s" % rest
    assert rest[-2:] == ["/body", "/html"], "end %s" % rest[-2:]


class Parts(HTMLParser):
    """Counts the bodies, page breaks and scripts of a merged document."""

    def __init__(self):
        super().__init__()
        self.bodies = self.breaks = self.scripts = 0

    def handle_starttag(self, tag, attrs):
        if tag == "body":
            self.bodies += 1
        if tag == "script":
            self.scripts += 1
        if tag == "p" and "page-break-after" in (dict(attrs).get("style") or ""):
            self.breaks += 1


def check_document(path, bodies, breaks):
    data = open(path, "rb").read()
    assert data.startswith(b"\xef\xbb\xbf"), "no byte-order mark"
    parser = Parts()
    parser.feed(data[3:].decode("utf-8"))
    parser.close()
    got = (parser.bodies, parser.breaks, parser.scripts)
    assert got == (bodies, breaks, 0), "bodies, page breaks, scripts %s" % (got,)


def check_bitmap(path, width):
    with Image.open(path) as im:
        assert im.format == "BMP" and im.mode == "RGB", (im.format, im.mode)
        assert im.info.get("compression", 0) == 0, "not BI_RGB"
        assert im.size == (width, 3), im.size
        stride = (width * 3 + 3) // 4 * 4
        assert os.path.getsize(path) == 54 + stride * 3
        px = im.load()
        for y in range(3):
            for x in range(width):
                want = ((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x + y * 3) & 255)
                assert px[x, y] == want, "pixel %d,%d %s != %s" % (x, y, px[x, y], want)


def main(folder):
    pages = bitmaps = documents = 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        m = re.fullmatch(r"page_.*_L(\d)_F(\d)\.html", name)
        if m:
            check_page(path, int(m.group(1)), int(m.group(2)))
            pages += 1
        m = re.fullmatch(r"document_.*_B(\d+)_P(\d+)\.html", name)
        if m:
            check_document(path, int(m.group(1)), int(m.group(2)))
            documents += 1
        m = re.fullmatch(r"bitmap_w(\d+)\.bmp", name)
        if m:
            check_bitmap(path, int(m.group(1)))
            bitmaps += 1
    assert pages >= 6 and bitmaps >= 6 and documents >= 1, "pages %d, bitmaps %d, documents %d" % (
        pages, bitmaps, documents)
    print("html-out: %d pages, %d documents and %d pictures read back" % (pages, documents, bitmaps))


if __name__ == "__main__":
    main(sys.argv[1])
