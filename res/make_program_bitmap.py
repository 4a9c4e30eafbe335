#!/usr/bin/env python3
"""Draws the program bitmap of the version page (the padlock of the icon on a blue tile,
48 by 48 pixels, 24-bit) and writes it as a Windows .bmp file:
python3 res/make_program_bitmap.py res/program.bmp"""
import struct
import sys

from make_padlock_icon import padlock

SIZE = 48


def tile(x, y):
    """A vertical blue gradient with a one-pixel darker frame."""
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return (20, 50, 110)
    t = y / (SIZE - 1)
    return (int(60 - 30 * t), int(120 - 50 * t), int(210 - 60 * t))


def main(path):
    lock = padlock(36)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r, g, b = tile(x, y)
            lx, ly = x - 6, y - 5
            if 0 <= lx < 36 and 0 <= ly < 36:
                pr, pg, pb, pa = lock[ly][lx]
                a = pa / 255.0
                r, g, b = (int(pr * a + r * (1 - a)), int(pg * a + g * (1 - a)), int(pb * a + b * (1 - a)))
            row.append((r, g, b))
        rows.append(row)
    stride = (SIZE * 3 + 3) & ~3
    pixels = b"".join(
        b"".join(bytes((b, g, r)) for (r, g, b) in row).ljust(stride, b"\0") for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
