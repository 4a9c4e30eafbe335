#!/usr/bin/env python3
"""Draws the program's padlock icon (16, 32 and 48 pixels, 32-bit colour with alpha) and
writes it as a Windows .ico file: python3 res/make_padlock_icon.py res/padlock.ico"""
import struct
import sys


def padlock(size):
    """Rows of (r, g, b, a) from top to bottom: a gold body with a keyhole under a grey shackle."""
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            cx, cy = (x + 0.5) / s, (y + 0.5) / s
            # Shackle: a ring of radius 7..10 around (16, 13), upper half and legs down to the body.
            dx, dy = cx - 16, cy - 13
            r = (dx * dx + dy * dy) ** 0.5
            shackle = (7 <= r <= 10.5 and cy <= 13) or (cy > 13 and cy < 16 and (6 <= cx <= 9 or 23 <= cx <= 26))
            body = 5 <= cx <= 27 and 15 <= cy <= 29
            if body:
                edge = cx < 6.5 or cx > 25.5 or cy < 16.5 or cy > 27.5
                colour = (176, 120, 16) if edge else (236, 180, 40)
                # Keyhole: a round head and a stem.
                kx, ky = cx - 16, cy - 20.5
                if kx * kx + ky * ky <= 4.5 or (abs(kx) <= 1.0 and 20.5 <= cy <= 25.5):
                    colour = (60, 40, 10)
                pixels[y][x] = colour + (255,)
            elif shackle:
                pixels[y][x] = (120, 124, 132, 255)
    return pixels


def bitmap(size):
    rows = padlock(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # all opaque here; the alpha channel does the shaping
    return header + colour + mask


def main(path):
    sizes = (16, 32, 48)
    images = [bitmap(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
