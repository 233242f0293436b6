#!/usr/bin/env python3
"""Draws the native painter's zoom-in and zoom-out glyphs: a 16 x 16
magnifier with a plus or a minus, 32-bit BMP with premultiplied alpha.

Run it from anywhere; it writes next to itself. Standard library only.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
INK = (0x40, 0x40, 0x40)


def coverage(x, y, plus):
    """Ink coverage of pixel (x, y), sampled 4 x 4."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            d = math.hypot(px - 6.5, py - 6.5)
            ring = 4.6 <= d <= 6.0
            t = (px - 6.5 + py - 6.5) / 2
            n = abs((px - 6.5) - (py - 6.5)) / math.sqrt(2)
            handle = 5.5 <= t * math.sqrt(2) <= 10.5 and n <= 1.3
            bar_h = 4 <= px <= 9 and 6 <= py <= 7.5
            bar_v = plus and 5.75 <= px <= 7.25 and 4 <= py <= 9.5
            if ring or handle or bar_h or bar_v:
                hits += 1
    return hits / 16


def write(name, plus):
    rows = []
    for y in reversed(range(SIZE)):
        row = b""
        for x in range(SIZE):
            a = coverage(x, y, plus)
            b, g, r = (int(c * a + 0.5) for c in reversed(INK))
            row += bytes((b, g, r, int(255 * a + 0.5)))
        rows.append(row)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + pixels)


write("ZoomInButtonGlyph.bmp", True)
write("ZoomOutButtonGlyph.bmp", False)
