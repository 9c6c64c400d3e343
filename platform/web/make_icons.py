#!/usr/bin/env python3
"""Draws the home-screen icons of the web game (the bus of icon.svg) as PNG files.

usage: make_icons.py OUT_DIR    writes icon-192.png and icon-512.png
"""
import struct
import sys
import zlib


def rounded(x0, y0, w, h, r):
    def inside(x, y):
        if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
            return False
        cx = min(max(x, x0 + r), x0 + w - r)
        cy = min(max(y, y0 + r), y0 + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# Shapes on a 512 grid, later ones on top, as in icon.svg.
SHAPES = [
    (rounded(0, 0, 512, 512, 96), (0x1C, 0x2B, 0x4A)),
    (rounded(72, 150, 368, 190, 34), (0xF2, 0xC1, 0x4E)),
    (rounded(100, 180, 80, 70, 10), (0xCF, 0xE3, 0xF5)),
    (rounded(196, 180, 80, 70, 10), (0xCF, 0xE3, 0xF5)),
    (rounded(292, 180, 120, 70, 10), (0xCF, 0xE3, 0xF5)),
    (rounded(72, 282, 368, 18, 0), (0xC0, 0x39, 0x2B)),
    (circle(160, 346, 38), (0x22, 0x22, 0x22)),
    (circle(160, 346, 16), (0x99, 0x99, 0x99)),
    (circle(352, 346, 38), (0x22, 0x22, 0x22)),
    (circle(352, 346, 16), (0x99, 0x99, 0x99)),
]


def draw(size):
    rows = []
    k = 512.0 / size
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            x, y = (i + 0.5) * k, (j + 0.5) * k
            pixel = (0, 0, 0, 0)
            for inside, rgb in SHAPES:
                if inside(x, y):
                    pixel = rgb + (255,)
            row += bytes(pixel)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in (192, 512):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
