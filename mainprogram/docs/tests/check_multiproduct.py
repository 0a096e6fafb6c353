#!/usr/bin/python3
"""Host-side check of the multiproduct diagram picture the tests leave in
bin/multiproduct-out: Pillow decodes it again as an uncompressed 24-bit BMP
whose rows are padded to four bytes, white paper with the diagram drawn."""
import os
import struct
import sys

from PIL import Image


def check_picture(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    assert data[:2] == b"BM" and header == 40 and planes == 1, "not a plain BMP"
    assert bits == 24 and compression == 0, "bits %d, compression %d" % (bits, compression)
    stride = (width * 3 + 3) // 4 * 4
    assert len(data) == offset + stride * abs(height), "size %d for %dx%d" % (len(data), width, height)
    with Image.open(path) as im:
        assert im.format == "BMP" and im.mode == "RGB", (im.format, im.mode)
        assert im.size == (1000, 1000), im.size
        colours = im.getcolors(1 << 24)
    white = sum(n for n, c in colours if c == (255, 255, 255))
    pixels = 1000 * 1000
    assert pixels // 2 < white < pixels, "white pixels %d of %d" % (white, pixels)
    return len(colours)


def main(folder):
    pictures = [n for n in sorted(os.listdir(folder)) if n.endswith(".bmp")]
    assert pictures, "no picture in %s" % folder
    for name in pictures:
        colours = check_picture(os.path.join(folder, name))
        print("%s: 24-bit, padded rows, %d colours" % (name, colours))


if __name__ == "__main__":
    main(sys.argv[1])
