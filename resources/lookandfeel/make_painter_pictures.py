#!/usr/bin/env python3
"""Draws the base painter's pictures: the command-link glyphs, the back
button's four state rows, the map pushpin (PNG with alpha) and the seven
grid-indicator bitmaps (24-bit BMP, white is transparent).

Run it from anywhere; it writes next to itself. Only the standard library is
used, so the pictures can be redrawn on any machine.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def polygon(self, pts, c, dy=0):
        """Fills the polygon (pixel centres inside), shifted down by dy."""
        for y in range(self.h):
            for x in range(self.w):
                if inside(pts, x + 0.5, y + 0.5 - dy):
                    self.set(x, y, c)

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.set(x, y, c)
                if ring and r - 1.2 < d <= r:
                    self.set(x, y, ring)

    def save_png(self, name):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        write(name, data)

    def save_bmp(self, name):
        stride = (self.w * 3 + 3) & ~3
        rows = []
        for row in reversed(self.px):
            line = b"".join(struct.pack("3B", p[2], p[1], p[0]) for p in row)
            rows.append(line + b"\0" * (stride - len(line)))
        pixels = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        write(name, header + info + pixels)


def inside(pts, x, y):
    result = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def command_link_glyphs():
    # A right-pointing arrow: green in the upper glyph, brighter when hot below.
    p = Picture(20, 40)
    arrow = [(3, 8), (10, 8), (10, 4), (17, 10), (10, 16), (10, 12), (3, 12)]
    p.polygon(arrow, (0x2E, 0x8B, 0x3C, 0xFF))
    p.polygon(arrow, (0x3C, 0xC8, 0x50, 0xFF), dy=20)
    p.save_png("CommandLinkGlyph.png")


def back_button():
    # A round button with a left arrow; rows: normal, hot, pressed, disabled.
    size = 30
    p = Picture(size, 4 * size)
    looks = [((0x3A, 0x6E, 0xA5), (0x20, 0x40, 0x70)), ((0x55, 0x95, 0xD8), (0x20, 0x50, 0x90)),
             ((0x25, 0x4B, 0x78), (0x10, 0x25, 0x45)), ((0xB4, 0xB4, 0xB4), (0x8C, 0x8C, 0x8C))]
    for row, (face, edge) in enumerate(looks):
        top = row * size
        p.disc(size / 2, top + size / 2, size / 2 - 1, face + (0xFF,), edge + (0xFF,))
        arrow = [(7, 15), (14, 8), (14, 12), (22, 12), (22, 18), (14, 18), (14, 22)]
        p.polygon([(x, y + top) for x, y in arrow], (0xFF, 0xFF, 0xFF, 0xFF))
    p.save_png("BackButton.png")


def map_pushpin():
    # A red drop-shaped pin with a white centre, tip at the bottom middle.
    p = Picture(34, 40)
    p.disc(17, 15, 12, (0xD0, 0x30, 0x28, 0xFF), (0x80, 0x18, 0x10, 0xFF))
    p.polygon([(8, 22), (26, 22), (17, 39)], (0xD0, 0x30, 0x28, 0xFF))
    p.disc(17, 15, 4.5, (0xFF, 0xFF, 0xFF, 0xFF))
    p.save_png("MapPushpin.png")


def indicators():
    white, black = (0xFF, 0xFF, 0xFF, 0xFF), (0, 0, 0, 0xFF)
    n = 12

    def new():
        return Picture(n, n, white)

    arrow = new()  # the current row: a triangle pointing right
    arrow.polygon([(4, 2), (9, 6), (4, 10)], black)
    arrow.save_bmp("IndicatorArrow.bmp")

    edit = new()  # editing: an I-beam
    edit.rect(5, 2, 7, 10, black)
    edit.rect(3, 2, 9, 3, black)
    edit.rect(3, 9, 9, 10, black)
    edit.save_bmp("IndicatorEdit.bmp")

    insert = new()  # a new row: an asterisk
    insert.rect(5, 2, 7, 10, black)
    insert.rect(2, 5, 10, 7, black)
    for d in range(-3, 4):
        insert.set(6 + d, 6 + d, black)
        insert.set(5 - d, 6 + d, black)
    insert.save_bmp("IndicatorInsert.bmp")

    multi_dot = new()  # several rows selected: a dot
    multi_dot.rect(4, 4, 8, 8, black)
    multi_dot.save_bmp("IndicatorMultiDot.bmp")

    multi_arrow = new()  # the current row among selected ones: arrow and dot
    multi_arrow.polygon([(2, 2), (7, 6), (2, 10)], black)
    multi_arrow.rect(8, 5, 11, 8, black)
    multi_arrow.save_bmp("IndicatorMultiArrow.bmp")

    funnel = new()  # the filter row
    funnel.polygon([(1, 2), (11, 2), (7, 6), (7, 11), (5, 11), (5, 6)], black)
    funnel.save_bmp("IndicatorFilter.bmp")

    summary = new()  # sorted by a summary value: bars of growing length
    for i, length in enumerate((3, 6, 9)):
        summary.rect(1, 2 + 3 * i, 1 + length, 4 + 3 * i, black)
    summary.save_bmp("IndicatorSortBySummaryValue.bmp")


if __name__ == "__main__":
    command_link_glyphs()
    back_button()
    map_pushpin()
    indicators()
