#!/usr/bin/env python3
"""Draws the edit framework's pictures: the mouse-wheel cursor (32x32
monochrome .cur) and the three 16x16 validation icons (24-bit .bmp on
white)."""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "lookandfeel"))
from make_cursors import write_cur  # noqa: E402  (the controls' cursor format)

S = 16


def wheel_cursor():
    # A mouse body with its wheel and two small arrows above and below.
    black, white = set(), set()
    cx, cy = 15, 15
    for y in range(7, 25):
        for x in range(9, 22):
            dx, dy = (x - cx) / 6.5, (y - cy) / 9.0
            d = dx * dx + dy * dy
            if d <= 1.0:
                inner = (x - cx) ** 2 / 5.5 ** 2 + (y - cy) ** 2 / 8.0 ** 2 < 1.0
                (white if inner else black).add((x, y))
    for y in range(11, 17):
        black.add((cx, y))
        black.add((cx + 1, y))
    for i in range(4):
        for j in range(-i, i + 1):
            black.add((cx + j, 2 + i))
            black.add((cx + j, 29 - i))
    return black, white, (cx, cy)


def icon(kind):
    """Returns rows of (r, g, b), top row first."""
    bg = (255, 255, 255)
    px = [[bg] * S for _ in range(S)]
    c = 7.5
    if kind == "Warning":
        # A yellow triangle with a dark exclamation mark.
        for y in range(1, 15):
            half = (y - 1) * 7.0 / 13.0 + 0.5
            for x in range(S):
                if abs(x - c) <= half:
                    edge = abs(x - c) > half - 1.2 or y == 14
                    px[y][x] = (150, 110, 0) if edge else (255, 210, 40)
        for y in list(range(5, 10)) + [11, 12]:
            px[y][7] = px[y][8] = (40, 30, 0)
    else:
        fill = (210, 40, 40) if kind == "Error" else (40, 100, 210)
        rim = (140, 20, 20) if kind == "Error" else (20, 60, 150)
        for y in range(S):
            for x in range(S):
                d = math.hypot(x - c, y - c)
                if d <= 7.3:
                    px[y][x] = rim if d > 6.3 else fill
        if kind == "Error":
            for i in range(4, 12):
                for x, y in ((i, i), (i + 1, i), (15 - i, i), (14 - i, i)):
                    if 4 <= x <= 11:
                        px[y][x] = (255, 255, 255)
        else:
            for y in (3, 4):
                px[y][7] = px[y][8] = (255, 255, 255)
            for y in range(6, 13):
                px[y][7] = px[y][8] = (255, 255, 255)
    return px


def write_bmp(name, rows):
    stride = (S * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        pixels += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, S, S, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    write_cur("MouseWheel", wheel_cursor(), HERE)
    for k in ("Error", "Warning", "Info"):
        write_bmp("Glyph" + k, icon(k))
