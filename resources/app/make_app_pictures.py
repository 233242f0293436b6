#!/usr/bin/env python3
"""Draws the installer's pictures: the program icon (32 x 32 and 16 x 16,
256 colours, one .ico) and the result page's two 32 x 32 RGBA PNGs, a green
disc with a white check mark (success) and a red disc with a white cross
(failure).

Run it from anywhere; it writes next to itself. Only the standard library is
used, so the pictures can be redrawn on any machine.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling per axis


def coverage(size, inside):
    """Per-pixel share (0..1) of the points where inside(x, y) holds."""
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            n = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                        n += 1
            row.append(n / (SS * SS))
        out.append(row)
    return out


def seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def compose(size, layers):
    """layers: (coverage, (r, g, b)) from bottom to top; returns RGBA rows."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for cov, (r, g, b) in layers:
        for y in range(size):
            for x in range(size):
                a = cov[y][x]
                if a <= 0:
                    continue
                br, bg, bb, ba = px[y][x]
                ba /= 255
                oa = a + ba * (1 - a)
                mix = lambda c, bc: round((c * a + bc * ba * (1 - a)) / oa)
                px[y][x] = (mix(r, br), mix(g, bg), mix(b, bb), round(oa * 255))
    return px


def disc(size, c, r):
    return coverage(size, lambda x, y: math.hypot(x - c, y - c) <= r)


def strokes(size, segments, width):
    return coverage(size, lambda x, y: any(seg_dist(x, y, *s) <= width / 2 for s in segments))


def png(path, px):
    h, w = len(px), len(px[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def result_picture(colour, marks):
    c = 16
    return compose(32, [(disc(32, c, 15.5), colour), (strokes(32, marks, 3.6), (255, 255, 255))])


# The icon's palette: a 6 x 6 x 6 colour cube and 40 greys.
PALETTE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE += [(round(i * 255 / 39),) * 3 for i in range(40)]


def nearest(c):
    return min(range(256), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], c)))


def icon_image(size):
    k = size / 32
    # A teal rounded square with a white cross: the patient manager's mark.
    def rounded(x, y):
        r, lo, hi = 6 * k, 1 * k, 31 * k
        cx = min(max(x, lo + r), hi - r)
        cy = min(max(y, lo + r), hi - r)
        return math.hypot(x - cx, y - cy) <= r

    base = coverage(size, rounded)
    cross = coverage(size, lambda x, y: (abs(x - 16 * k) <= 4 * k and abs(y - 16 * k) <= 11 * k)
                     or (abs(y - 16 * k) <= 4 * k and abs(x - 16 * k) <= 11 * k))
    return compose(size, [(base, (0, 128, 128)), (cross, (255, 255, 255))])


def ico_entry(px):
    size = len(px)
    cache = {}
    index = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        for x in range(size):
            r, g, b, a = px[y][x]
            c = (r, g, b) if a >= 128 else (0, 0, 0)
            if c not in cache:
                cache[c] = nearest(c)
            index.append(cache[c])
    xor = bytes(index)  # rows of 16 and 32 bytes are already 4-byte aligned
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_row)
        for x in range(size):
            if px[y][x][3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + xor + bytes(mask)


def ico(path, images):
    entries = [ico_entry(px) for px in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for px, data in zip(images, entries):
        size = len(px)
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(entries))


if __name__ == "__main__":
    png(os.path.join(HERE, "Basari.png"),
        result_picture((46, 160, 67), [(8.5, 16.5, 13.5, 21.5), (13.5, 21.5, 23.5, 10.5)]))
    png(os.path.join(HERE, "Hata.png"),
        result_picture((200, 40, 40), [(10.5, 10.5, 21.5, 21.5), (21.5, 10.5, 10.5, 21.5)]))
    ico(os.path.join(HERE, "Setup.ico"), [icon_image(32), icon_image(16)])
