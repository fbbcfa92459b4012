#!/usr/bin/env python3
"""Draws the minimap's pictures and writes them as PNG files.

    python3 tools/minimap/make_minimap_pictures.py [asset folder]   (default: assets/)

Writes textures/minimap/*.png: the icons (light shapes with a dark rim, tinted by each
tracked object's colour), the map's round frame and the rockets pickup's picture. Standard library only; the output
is the same on every run.
"""
import math
import os
import struct
import sys
import zlib


class Picture:
    """RGBA floats 0..1, origin top-left; shapes are signed distance functions
    (negative inside) filled with a one-pixel soft edge."""

    def __init__(self, size):
        self.w = self.h = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, sdf, color):
        for y in range(self.h):
            for x in range(self.w):
                cov = 0.5 - sdf(x + 0.5, y + 0.5)
                if cov <= 0.0:
                    continue
                p = self.px[y * self.w + x]
                a = color[3] * min(cov, 1.0)
                out = a + p[3] * (1.0 - a)
                for i in range(3):
                    p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out
                p[3] = out

    def outlined(self, sdf, rim, body=(0.96, 0.96, 0.96, 1.0), dark=(0.08, 0.09, 0.1, 0.9)):
        self.fill(lambda x, y: sdf(x, y) - rim, dark)
        self.fill(sdf, body)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(max(0, min(255, int(round(c * 255)))) for c in self.px[y * self.w + x])

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def polygon(points):
    """Convex or not: exact distance to the edges, sign by the even-odd rule."""
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def heading(s):
    # The player: an arrow pointing up (the map turns with the player, so up is ahead).
    p = Picture(s)
    k = s / 64.0
    p.outlined(polygon([(32 * k, 6 * k), (54 * k, 56 * k), (32 * k, 44 * k), (10 * k, 56 * k)]), 3 * k)
    return p


def ally(s):
    k = s / 64.0
    p = Picture(s)
    p.outlined(polygon([(32 * k, 8 * k), (56 * k, 32 * k), (32 * k, 56 * k), (8 * k, 32 * k)]), 3 * k)
    p.fill(circle(32 * k, 32 * k, 7 * k), (0.08, 0.09, 0.1, 0.75))
    return p


def pickup(s):
    k = s / 64.0
    p = Picture(s)
    p.outlined(box(32 * k, 32 * k, 24 * k, 24 * k, 8 * k), 3 * k)
    plus = union(box(32 * k, 32 * k, 5 * k, 15 * k), box(32 * k, 32 * k, 15 * k, 5 * k))
    p.fill(plus, (0.08, 0.09, 0.1, 0.8))
    return p


def gift(s):
    k = s / 64.0
    p = Picture(s)
    p.outlined(box(32 * k, 36 * k, 22 * k, 20 * k, 3 * k), 3 * k)
    ribbon = union(box(32 * k, 36 * k, 4 * k, 20 * k), box(32 * k, 30 * k, 22 * k, 3.5 * k))
    p.fill(ribbon, (0.08, 0.09, 0.1, 0.7))
    bow = union(circle(24 * k, 12 * k, 7 * k), circle(40 * k, 12 * k, 7 * k))
    p.outlined(bow, 2 * k)
    return p


def barrel(s):
    # A drum seen from above: a disc with its rim and lid.
    k = s / 64.0
    p = Picture(s)
    p.outlined(circle(32 * k, 32 * k, 24 * k), 3 * k)
    ring = subtract(circle(32 * k, 32 * k, 17 * k), circle(32 * k, 32 * k, 13 * k))
    p.fill(ring, (0.08, 0.09, 0.1, 0.7))
    p.fill(circle(40 * k, 24 * k, 4 * k), (0.08, 0.09, 0.1, 0.7))
    return p


def rocket(s):
    # The rockets pickup's notice: a rocket pointing up, fins at its tail.
    k = s / 64.0
    p = Picture(s)
    body = union(box(32 * k, 36 * k, 7 * k, 18 * k, 3 * k),
                 polygon([(25 * k, 18 * k), (32 * k, 4 * k), (39 * k, 18 * k)]),
                 polygon([(25 * k, 44 * k), (14 * k, 58 * k), (25 * k, 54 * k)]),
                 polygon([(39 * k, 44 * k), (50 * k, 58 * k), (39 * k, 54 * k)]))
    p.outlined(body, 3 * k, body=(0.55, 0.6, 0.45, 1.0))
    p.fill(box(32 * k, 30 * k, 7 * k, 2 * k), (0.9, 0.75, 0.2, 1.0))
    return p


def frame(s):
    # The map's ring: transparent inside and outside, a dark band with a light edge.
    p = Picture(s)
    c, r = s / 2.0, s / 2.0 - 1.0
    band = s * 0.045
    p.fill(subtract(circle(c, c, r), circle(c, c, r - band)), (0.1, 0.11, 0.12, 0.92))
    p.fill(subtract(circle(c, c, r - band + 1.5), circle(c, c, r - band)), (0.85, 0.88, 0.9, 0.9))
    p.fill(subtract(circle(c, c, r), circle(c, c, r - 1.5)), (0.45, 0.48, 0.5, 0.9))
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    out = os.path.join(root, "textures", "minimap")
    for name, draw, size in [("Heading", heading, 64), ("Ally", ally, 64), ("Pickup", pickup, 64),
                             ("Gift", gift, 64), ("Barrel", barrel, 64), ("Rocket", rocket, 96),
                             ("Frame", frame, 256)]:
        draw(size).save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
