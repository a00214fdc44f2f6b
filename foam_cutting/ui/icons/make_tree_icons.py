#!/usr/bin/env python3
"""Draws the 16 x 16 images of the foam cutting wizard's block tree.

Run from this folder; writes tree_0.png ... tree_6.png: 0 a foam block,
1 its external surfaces, 2 leading edge, 3 trailing edge, 4 spar, 5 slot,
6 lightening hole. Plain Python (zlib), so it needs nothing installed.
"""
import struct
import zlib

SIZE = 16
FOAM = (250, 214, 90, 255)
EDGE = (120, 90, 20, 255)
SKIN = (30, 110, 200, 255)
CUT = (200, 40, 40, 255)


def blank():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def frame(img, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        img[y0][x] = img[y1][x] = colour
    for y in range(y0, y1 + 1):
        img[y][x0] = img[y][x1] = colour


def airfoil(img, colour, fill=None):
    # A thick section from x 1 to 14, its nose at the left.
    for x in range(1, 15):
        t = (x - 1) / 13.0
        half = 4.6 * (1.4845 * t ** 0.5 - 0.63 * t - 1.758 * t * t + 1.4215 * t ** 3 - 0.5075 * t ** 4) / 0.5
        top, bottom = int(round(7.5 - half)), int(round(7.5 + half * 0.6))
        if fill:
            for y in range(top, bottom + 1):
                img[y][x] = fill
        img[top][x] = img[bottom][x] = colour


def block():
    img = blank()
    rect(img, 1, 3, 14, 12, FOAM)
    frame(img, 1, 3, 14, 12, EDGE)
    return img


def with_section(highlight):
    img = blank()
    rect(img, 0, 1, 15, 14, FOAM)
    frame(img, 0, 1, 15, 14, EDGE)
    airfoil(img, SKIN, fill=(255, 255, 255, 255))
    if highlight:
        highlight(img)
    return img


def external():
    img = blank()
    airfoil(img, SKIN, fill=FOAM)
    return img


def leading_edge(img):
    rect(img, 1, 5, 3, 10, CUT)


def trailing_edge(img):
    rect(img, 11, 6, 14, 8, CUT)


def spar(img):
    rect(img, 5, 3, 6, 12, CUT)


def slot(img):
    rect(img, 8, 3, 9, 7, CUT)


def hole(img):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 8.5) ** 2 + (y - 7.5) ** 2 <= 2.3 ** 2:
                img[y][x] = CUT


def png(img):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


IMAGES = [block(), external()] + [with_section(h) for h in (leading_edge, trailing_edge, spar, slot, hole)]

if __name__ == "__main__":
    for i, image in enumerate(IMAGES):
        with open("tree_%d.png" % i, "wb") as f:
            f.write(png(image))
