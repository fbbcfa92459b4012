#!/usr/bin/env python3
"""Draws the mission scenes' own pictures and writes them as PNG files.

    python3 tools/arena/make_arena_pictures.py [asset folder]   (default: assets/)

Writes textures/mission/scope.png (the scope overlay: black outside a clear circle,
with the reticle), pickup_health.png and pickup_grenade.png (the pickup notice's
pictures; the coin's is the menu's ui/coin) and gift.png (a gift crate for the weapon
gift panel). Standard library only; the output is the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu"))
from make_menu_pictures import Canvas, circle, rect_box, ring, rgb, subtract  # noqa: E402

BLACK = (0.0, 0.0, 0.0, 1.0)


def scope(size=512):
    """Square: opaque black outside a circle that touches the edges, thin black
    reticle lines across the clear middle; the scene puts black bars beside it."""
    c = Canvas(size, size)
    m = size / 2
    c.shape(subtract(rect_box(0, 0, size, size), circle(m, m, m - 6)), BLACK)
    c.shape(ring(m, m, m - 8, 3), (0.1, 0.1, 0.1, 0.9))
    w = 1.5
    c.shape(rect_box(m - w, 24, m + w, size - 24), (0, 0, 0, 0.85), box=(m - 4, 0, m + 4, size))
    c.shape(rect_box(24, m - w, size - 24, m + w), (0, 0, 0, 0.85), box=(0, m - 4, size, m + 4))
    c.shape(circle(m, m, 3), (0.9, 0.1, 0.1, 1.0), box=(m - 5, m - 5, m + 5, m + 5))
    return c


def health():
    c = Canvas(96, 96)
    c.shape(rect_box(8, 8, 88, 88, 16), rgb("f4f6f8"))
    c.shape(rect_box(38, 20, 58, 76, 3), rgb("e53935"))
    c.shape(rect_box(20, 38, 76, 58, 3), rgb("e53935"))
    return c


def grenade():
    c = Canvas(96, 96)
    c.shape(circle(48, 56, 30), rgb("4f6b34"))
    c.shape(ring(48, 56, 22, 3), rgb("34481f"))
    c.shape(rect_box(38, 16, 58, 32, 3), rgb("8a8f96"))
    c.shape(ring(66, 20, 9, 3), rgb("c9ced4"))
    return c


def gift():
    c = Canvas(128, 128)
    c.shape(rect_box(14, 44, 114, 116, 8), rgb("c0392b"))
    c.shape(rect_box(8, 30, 120, 52, 6), rgb("e74c3c"))
    c.shape(rect_box(56, 30, 72, 116), rgb("ffd34d"))
    c.shape(ring(48, 22, 12, 5), rgb("ffd34d"))
    c.shape(ring(80, 22, 12, 5), rgb("ffd34d"))
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    out = os.path.join(root, "textures", "mission")
    for name, canvas in (("scope", scope()), ("pickup_health", health()), ("pickup_grenade", grenade()),
                         ("gift", gift())):
        canvas.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
