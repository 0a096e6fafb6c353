#!/usr/bin/env python3
"""Writes hood_group_miw.bin: the group record a MIW wall group of 3,100 mm
with both ends closed, 1,000 mm wide, height code N, 300 l/s exhaust and
200 l/s supply, both dampers preselected, is left as after division and
module texts (keys EC, SC and CE, accessory ED). Laid out by the offset
table of the group and module records; the values are worked by hand."""
import struct
import sys

GROUP_SIZE = 11944
MODULE_SIZE = 1131


def put_text(buf, offset, size, text):
    data = text.encode("ascii")
    assert len(data) < size
    buf[offset:offset + len(data)] = data


def module(buf, base, fields):
    put_text(buf, base + 0, 31, fields["code"])
    put_text(buf, base + 31, 31, fields["text1"])
    put_text(buf, base + 93, 31, fields["text3"])
    struct.pack_into("<fff", buf, base + 128, fields["exhaust"], fields["supply"], fields["capture"])
    struct.pack_into("<hhhhhh", buf, base + 140, fields["length"], fields["width"], fields["height"], 0, 0,
                     len(fields["exhaust_pos"]))
    struct.pack_into("<4h", buf, base + 152, *(fields["exhaust_pos"] + [0] * (4 - len(fields["exhaust_pos"]))))
    struct.pack_into("<h", buf, base + 160, len(fields["supply_pos"]))
    struct.pack_into("<4h", buf, base + 162, *(fields["supply_pos"] + [0] * (4 - len(fields["supply_pos"]))))


def main(path):
    buf = bytearray(GROUP_SIZE)
    buf[0] = ord("2")
    put_text(buf, 1, 2, "0")
    put_text(buf, 3, 4, "MIW")
    struct.pack_into("<fff", buf, 384, 300.0, 200.0, 0.0)
    # One module of 3,000 mm plus both end panels. Capture: 3.1 x 8.33 plus
    # 1.0 x 5.56 for each closed end, rounded to float as the record holds it.
    capture = struct.unpack("<f", struct.pack("<f", 3100 / 1000.0 * 8.33 + 2 * (1000 / 1000.0 * 5.56)))[0]
    module(buf, 396, {
        "code": "MIW/2-3100-1000-N",
        "text1": "EC=2,SC=2,CE=2",
        "text3": "AC=ED",
        "exhaust": 300.0, "supply": 200.0, "capture": capture,
        "length": 3100, "width": 1000, "height": 555,
        # Rule 1: two collars (1.9 m/s), margin 450 on the effective 3,000 mm.
        "exhaust_pos": [450, 2550],
        # Two supply collars, light off: 450 and 3,000 - 450.
        "supply_pos": [450, 2550],
    })
    struct.pack_into("<hhh", buf, 11706, 1, 3100, 1000)
    struct.pack_into("<h", buf, 11716, 315)
    put_text(buf, 11724, 11, "N")
    struct.pack_into("<hh", buf, 11933, 1, 1)   # both dampers offered, so preselected
    with open(path, "wb") as f:
        f.write(buf)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "hood_group_miw.bin")
