#!/usr/bin/env python3
"""Draws the provider's two fallback tiles (256 x 256 PNG) beside this script:
NullTile.png, transparent with a faint black grid of ten by ten cells (a one-pixel border at alpha 26,
inner lines at alpha 13), and ErrorTile.png, mid-grey with a red question mark outlined in white.
Run it again after changing a tile: python3 make-tiles.py"""
import math
import os
import struct
import zlib

SIZE = 256
GRID_LINES = (25, 50, 76, 101, 127, 153, 178, 204, 229)


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b''.join(b'\0' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    header = struct.pack('>IIBBBBB', len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
                  + chunk(b'IEND', b''))


def null_tile():
    def alpha(x, y):
        if x in (0, SIZE - 1) or y in (0, SIZE - 1):
            return 26
        if x in GRID_LINES or y in GRID_LINES:
            return 13
        return 0
    return [[(0, 0, 0, alpha(x, y)) for x in range(SIZE)] for y in range(SIZE)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def error_tile():
    # The hook of the question mark: an arc over the top, a slant to the middle and a short stem.
    cx, cy, r = 128.0, 92.0, 40.0
    path = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
            for a in range(200, -41, -10)]
    path += [(128.0, 140.0), (128.0, 165.0)]
    segments = list(zip(path, path[1:]))
    dot = (128.0, 198.0)
    grey, red, white = (128, 128, 128, 255), (220, 20, 20, 255), (255, 255, 255, 255)

    def colour(x, y):
        px, py = x + 0.5, y + 0.5
        stroke = min(segment_distance(px, py, *a, *b) for a, b in segments) - 11.0
        stroke = min(stroke, math.hypot(px - dot[0], py - dot[1]) - 13.0)
        if stroke <= 0:
            return red
        if stroke <= 4:
            return white
        return grey
    return [[colour(x, y) for x in range(SIZE)] for y in range(SIZE)]


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, 'NullTile.png'), null_tile())
    write_png(os.path.join(here, 'ErrorTile.png'), error_tile())
