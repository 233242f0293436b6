#!/usr/bin/env python3
"""Draws the controls module's cursors as 32x32 monochrome .cur files."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
N = 32


def arrow():
    black, white = set(), set()
    for y in range(17):
        for x in range(y + 1):
            if x > 11:
                break
            (black if x in (0, y) or y == 16 or x == 11 else white).add((x, y))
    return black, white


def box(cx, cy, r, black, white):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            edge = abs(x - cx) == r or abs(y - cy) == r
            (black if edge else white).add((x, y))


def plus(cx, cy, black):
    for d in range(-3, 4):
        black.add((cx + d, cy))
        black.add((cx, cy + d))


def cross(cx, cy, black):
    for d in range(-3, 4):
        black.add((cx + d, cy + d))
        black.add((cx + d, cy - d))


def head(cx, cy, dx, dy, black):
    # A filled triangle pointing along (dx, dy).
    for i in range(5):
        for j in range(-i, i + 1):
            if dx:
                black.add((cx + dx * (4 - i), cy + j))
            else:
                black.add((cx + j, cy + dy * (4 - i)))


def scroll(dirs):
    black, white = set(), set()
    c = 15
    for y in range(N):
        for x in range(N):
            d = (x - c) ** 2 + (y - c) ** 2
            if 13 ** 2 <= d < 15 ** 2:
                black.add((x, y))
            elif d < 13 ** 2:
                white.add((x, y))
    for dx, dy in dirs:
        head(c + dx * 7, c + dy * 7, dx, dy, black)
    black.add((c, c))
    return black, white, (c, c)


def drag(mark=None, multi=False):
    black, white = arrow()
    if multi:
        box(16, 22, 3, black, white)
        box(19, 25, 3, black, white)
    else:
        box(16, 24, 4, black, white)
    if mark == "plus":
        plus(25, 14, black)
    elif mark == "cross":
        cross(25, 14, black)
    return black, white, (0, 0)


def sizer(vertical):
    black, white = set(), set()
    c = 15
    for d in range(-10, 11):
        for w in (-1, 0, 1):
            (black.add((c + w, c + d)) if vertical else black.add((c + d, c + w)))
    if vertical:
        head(c, c - 10, 0, -1, black)
        head(c, c + 10, 0, 1, black)
    else:
        head(c - 10, c, -1, 0, black)
        head(c + 10, c, 1, 0, black)
    return black, white, (c, c)


def hand(closed):
    black, white = set(), set()
    box(15, 18, 8, black, white)
    if not closed:
        for f in range(4):
            x = 9 + f * 4
            for y in range(3, 10):
                (black if y == 3 else white).add((x, y))
                black.add((x - 1, y))
                black.add((x + 1, y))
    return black, white, (15, 15)


def picker():
    black, white = set(), set()
    for i in range(20):
        black.add((i, 31 - i))
        black.add((i + 1, 31 - i))
    box(24, 7, 5, black, white)
    return black, white, (0, 31)


def remove():
    black, white = set(), set()
    box(15, 15, 8, black, white)
    cross(15, 15, black)
    return black, white, (15, 15)


def cursor_bitmaps(shape):
    """The cursor's DIB: header, two colours, XOR rows, AND rows."""
    black, white, _ = shape
    xor_rows, and_rows = [], []
    for y in range(N - 1, -1, -1):
        xr = ar = 0
        for x in range(N):
            bit = 1 << (31 - x)
            if (x, y) in black:
                continue
            if (x, y) in white:
                xr |= bit
            else:
                ar |= bit
        xor_rows.append(struct.pack(">I", xr))
        and_rows.append(struct.pack(">I", ar))
    bih = struct.pack("<IiiHHIIiiII", 40, N, N * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    return bih + struct.pack("<II", 0, 0xFFFFFF) + b"".join(xor_rows) + b"".join(and_rows)


def write_cur(name, shape, folder=HERE):
    hx, hy = shape[2]
    data = cursor_bitmaps(shape)
    head_ = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", N, N, 0, 0, hx, hy, len(data), 22)
    with open(os.path.join(folder, name + ".cur"), "wb") as f:
        f.write(head_ + data)


CURSORS = {
    "DragCopy": drag("plus"),
    "FullScroll": scroll([(0, -1), (1, 0), (0, 1), (-1, 0)]),
    "HorScroll": scroll([(1, 0), (-1, 0)]),
    "VerScroll": scroll([(0, -1), (0, 1)]),
    "UpScroll": scroll([(0, -1)]),
    "RightScroll": scroll([(1, 0)]),
    "DownScroll": scroll([(0, 1)]),
    "LeftScroll": scroll([(-1, 0)]),
    "Remove": remove(),
    "VertSize": sizer(True),
    "HorzSize": sizer(False),
    "MultiDrag": drag(multi=True),
    "NoDrop": drag("cross"),
    "Drag": drag(),
    "ColorPicker": picker(),
    "MultiDragCopy": drag("plus", multi=True),
    "Hand": hand(False),
    "HandDrag": hand(True),
}

if __name__ == "__main__":
    for n, s in CURSORS.items():
        write_cur(n, s)
