#!/usr/bin/env python3
"""Draws the image editor's seven context-menu images (cut, copy, paste,
delete, load, camera, save): 16 x 16 32-bit BMP with premultiplied alpha.

Run it from anywhere; it writes next to itself. Standard library only.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
SS = 4  # samples per pixel side


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


# Shapes: functions (x, y) -> inside, in pixel coordinates (0..16).
def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def frame(x0, y0, x1, y1, w=1.0):
    return lambda x, y: box(x0, y0, x1, y1)(x, y) and not box(x0 + w, y0 + w, x1 - w, y1 - w)(x, y)


def line(ax, ay, bx, by, w):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= w / 2


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1


def disc(cx, cy, r):
    return ring(cx, cy, 0, r)


def poly(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


INK = (0x30, 0x30, 0x30)
PAPER = (0xFF, 0xFF, 0xFF)
BLUE = (0x2F, 0x6F, 0xC8)
RED = (0xD0, 0x30, 0x30)
YELLOW = (0xF0, 0xC0, 0x40)
BROWN = (0xA0, 0x70, 0x30)
GREY = (0x90, 0x90, 0x90)


def page(x0, y0, x1, y1):
    return [(box(x0, y0, x1, y1), PAPER), (frame(x0, y0, x1, y1), INK),
            (box(x0 + 2, y0 + 3, x1 - 2, y0 + 4), GREY), (box(x0 + 2, y0 + 6, x1 - 2, y0 + 7), GREY)]


IMAGES = {
    "Cut": [(line(4.5, 1, 10.5, 10, 1.3), INK), (line(11.5, 1, 5.5, 10, 1.3), INK),
            (ring(4.5, 12.5, 1.4, 2.6), RED), (ring(11.5, 12.5, 1.4, 2.6), RED)],
    "Copy": page(1, 1, 10, 12) + page(6, 4, 15, 15),
    "Paste": [(box(2, 2, 13, 15), BROWN), (box(5, 1, 10, 4), GREY), (frame(5, 1, 10, 4), INK)]
             + page(6, 6, 15, 15),
    "Delete": [(line(3, 3, 13, 13, 2.6), RED), (line(13, 3, 3, 13, 2.6), RED)],
    "Load": [(poly([(1, 4), (6, 4), (7, 5.5), (14, 5.5), (14, 14), (1, 14)]), BROWN),
             (poly([(3, 8), (15.5, 8), (13.5, 14), (1, 14)]), YELLOW),
             (line(9, 1.5, 12, 4.5, 1.2), BLUE), (line(12, 4.5, 12, 1.5, 1.2), BLUE)],
    "WebCam": [(disc(8, 7, 6), INK), (disc(8, 7, 3.6), BLUE), (disc(8, 7, 1.6), INK),
               (disc(6.8, 5.8, 0.8), PAPER), (box(6, 12, 10, 13.5), INK), (box(3, 13.5, 13, 15), INK)],
    "Save": [(box(1, 1, 15, 15), BLUE), (box(4, 1.5, 12, 7), PAPER), (box(9, 2.5, 11, 6), INK),
             (box(4, 10, 12, 15), GREY), (frame(1, 1, 15, 15), INK)],
}


def pixel(shapes, x, y):
    r = g = b = a = 0.0
    for sy in range(SS):
        for sx in range(SS):
            px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
            colour = None
            for inside, c in shapes:  # the last shape that covers the sample wins
                if inside(px, py):
                    colour = c
            if colour:
                r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
    n = SS * SS
    return int(b / n + 0.5), int(g / n + 0.5), int(r / n + 0.5), int(255 * a / n + 0.5)


def write(name, shapes):
    rows = []
    for y in reversed(range(SIZE)):
        rows.append(b"".join(bytes(pixel(shapes, x, y)) for x in range(SIZE)))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(HERE, "MenuImage" + name + ".bmp"), "wb") as f:
        f.write(header + info + pixels)


for image_name, image_shapes in IMAGES.items():
    write(image_name, image_shapes)
