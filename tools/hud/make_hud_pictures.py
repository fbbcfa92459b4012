#!/usr/bin/env python3
"""Draws the mission HUD's pictures from simple shapes and writes them as PNG files.

    python3 tools/hud/make_hud_pictures.py [asset folder]   (default: assets/)

Writes textures/hud/*.png: the crosshair, the hit marker, the three use reticles (use,
swap, not possible), the scope overlay, the pain vignette, the move stick, the round
touch-button face and one white icon per HUD control (the HUD tints them). Standard
library only (the menu pictures' drawing helpers); the output is the same on every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu"))
from make_menu_pictures import (Canvas, capsule, circle, polygon, rect_box, rgb, ring, rotated,  # noqa: E402
                                rrect, subtract, union)

WHITE = (1, 1, 1, 1)
OUTLINE = (0, 0, 0, 0.55)


def outlined(c, sdf, color=WHITE, width=2.0):
    """A white shape with a dark rim, readable on sky and on ground alike."""
    c.shape(lambda x, y: sdf(x, y) - width, OUTLINE)
    c.shape(sdf, color)


# Aiming pictures ----------------------------------------------------------------------

def crosshair():
    c = Canvas(64, 64)
    for a in (0, 90, 180, 270):
        outlined(c, rotated(rect_box(30, 6, 34, 22, 1.5), 32, 32, a))
    outlined(c, circle(32, 32, 2.5))
    return c


def hitmarker():
    c = Canvas(64, 64)
    for a in (45, 135, 225, 315):
        outlined(c, rotated(rect_box(30, 4, 34, 20, 1.5), 32, 32, a))
    return c


def reticle_use():
    """Generic use: a ring with a hand-like dot in the middle."""
    c = Canvas(64, 64)
    outlined(c, ring(32, 32, 22, 4))
    outlined(c, circle(32, 32, 7))
    return c


def reticle_swap():
    """Weapon swap: two arrows chasing each other round a ring."""
    c = Canvas(64, 64)
    arc = subtract(ring(32, 32, 20, 4), union(rect_box(0, 28, 64, 36)))
    outlined(c, arc)
    outlined(c, polygon([(44, 24), (60, 24), (52, 36)]))
    outlined(c, polygon([(4, 40), (20, 40), (12, 28)]))
    return c


def reticle_none():
    """Not possible: a struck-through ring."""
    c = Canvas(64, 64)
    red = rgb("ff5a4a")
    outlined(c, ring(32, 32, 22, 5), red)
    outlined(c, rotated(rect_box(29.5, 10, 34.5, 54, 2), 32, 32, 45), red)
    return c


def scope():
    """The scope overlay: black with a clear round lens, fine cross-hairs and a soft
    dark rim inside the lens. Drawn on a square; the HUD fills the rest of the screen
    with black bars."""
    n = 512
    c = Canvas(n, n)
    r = n / 2 - 4
    lens = circle(n / 2, n / 2, r)
    c.shape(lambda x, y: -lens(x, y), (0, 0, 0, 1))
    # Darkening toward the lens's edge.
    for i in range(12):
        c.shape(ring(n / 2, n / 2, r - i * 2 - 1, 2), (0, 0, 0, 0.5 - i * 0.04))
    line = (0, 0, 0, 0.9)
    c.shape(rect_box(n / 2 - 1, 8, n / 2 + 1, n - 8), line)
    c.shape(rect_box(8, n / 2 - 1, n - 8, n / 2 + 1), line)
    for a in (0, 90, 180, 270):  # thick posts toward the centre
        c.shape(rotated(rect_box(n / 2 - 4, 8, n / 2 + 4, n / 2 - 70), n / 2, n / 2, a), line)
    for k in range(1, 5):  # range marks
        d = k * 14
        c.shape(rect_box(n / 2 - 6, n / 2 + d - 1, n / 2 + 6, n / 2 + d + 1), line)
    c.shape(circle(n / 2, n / 2, 2.5), rgb("e53935"))
    return c


def pain():
    """The pain flash: clear in the middle, thickening toward the edges (white, the HUD
    gives it its colour)."""
    n = 256
    c = Canvas(n, n)
    for y in range(n):
        for x in range(n):
            dx, dy = (x + 0.5 - n / 2) / (n / 2), (y + 0.5 - n / 2) / (n / 2)
            d = math.hypot(dx, dy) / math.sqrt(2)
            a = max(0.0, min(1.0, (d - 0.35) / 0.6)) ** 1.4
            c.px[y * n + x] = [1.0, 1.0, 1.0, 0.25 + 0.75 * a]
    return c


# Touch controls -----------------------------------------------------------------------

def stick_base():
    c = Canvas(256, 256)
    c.shape(circle(128, 128, 124), (0, 0, 0, 0.22))
    c.shape(ring(128, 128, 120, 5), (1, 1, 1, 0.55))
    for a in (0, 90, 180, 270):
        c.shape(rotated(polygon([(128, 18), (116, 34), (140, 34)]), 128, 128, a), (1, 1, 1, 0.5))
    return c


def stick_knob():
    c = Canvas(128, 128)
    c.shape(circle(64, 64, 60), (0, 0, 0, 0.3))
    c.shape(circle(64, 64, 54), (1, 1, 1, 0.72))
    c.shape(ring(64, 64, 40, 3), (0, 0, 0, 0.15))
    return c


def button_round():
    """The face of every round touch button: translucent dark with a light rim."""
    c = Canvas(128, 128)
    c.shape(circle(64, 64, 62), (1, 1, 1, 0.5))
    c.shape(circle(64, 64, 58), (0.06, 0.08, 0.12, 0.5))
    c.shape(rrect(64, 40, 40, 14, 14), (1, 1, 1, 0.06))
    return c


def badge():
    """The round plate behind a count."""
    c = Canvas(64, 64)
    c.shape(circle(32, 32, 30), (1, 1, 1, 0.85))
    c.shape(circle(32, 32, 27), rgb("c0392b"))
    return c


def icon(draw):
    c = Canvas(96, 96)
    draw(c)
    return c


def icon_fire(c):
    # A cartridge, point up.
    c.shape(union(rect_box(38, 40, 58, 80, 2), polygon([(38, 41), (48, 12), (58, 41)])), WHITE)
    c.shape(rect_box(36, 78, 60, 86, 1), WHITE)


def icon_zoom(c):
    c.shape(ring(48, 48, 28, 6), WHITE)
    for a in (0, 90, 180, 270):
        c.shape(rotated(rect_box(45, 8, 51, 30), 48, 48, a), WHITE)
    c.shape(circle(48, 48, 4), WHITE)


def icon_reload(c):
    arc = subtract(ring(48, 50, 26, 8), polygon([(48, 50), (80, 4), (96, 30)]))
    c.shape(arc, WHITE)
    c.shape(polygon([(62, 8), (88, 22), (64, 38)]), WHITE)


def icon_jump(c):
    c.shape(polygon([(48, 10), (80, 46), (60, 46), (60, 82), (36, 82), (36, 46), (16, 46)]), WHITE)


def icon_crouch(c):
    c.shape(polygon([(48, 86), (80, 50), (60, 50), (60, 14), (36, 14), (36, 50), (16, 50)]), WHITE)
    c.shape(rect_box(14, 88, 82, 92, 2), WHITE)


def icon_grenade(c):
    body = union(circle(48, 56, 26), rect_box(38, 18, 58, 34, 3))
    c.shape(body, WHITE)
    c.shape(capsule(58, 24, 74, 44, 4), WHITE)
    for y in (50, 62):
        c.shape(rect_box(24, y - 1.5, 72, y + 1.5), (0.06, 0.08, 0.12, 0.7))


def icon_health(c):
    c.shape(union(rect_box(38, 14, 58, 82, 3), rect_box(14, 38, 82, 58, 3)), WHITE)


def icon_pause(c):
    c.shape(rect_box(24, 18, 40, 78, 3), WHITE)
    c.shape(rect_box(56, 18, 72, 78, 3), WHITE)


def icon_auto_fire(c):
    # Three cartridges in a row: the weapon fires by itself.
    for x in (22, 48, 74):
        c.shape(union(rect_box(x - 8, 40, x + 8, 76, 2), polygon([(x - 8, 41), (x, 18), (x + 8, 41)])), WHITE)


def icon_target_assist(c):
    c.shape(ring(48, 48, 30, 5), WHITE)
    c.shape(ring(48, 48, 14, 5), WHITE)
    c.shape(circle(48, 48, 4), WHITE)
    for a in (0, 90, 180, 270):
        c.shape(rotated(rect_box(46, 2, 50, 16), 48, 48, a), WHITE)


def icon_use(c):
    # An open hand, roughly: a palm and four fingers.
    c.shape(rrect(48, 62, 22, 20, 10), WHITE)
    for i, x in enumerate((32, 43, 54, 65)):
        top = 20 if i in (1, 2) else 26
        c.shape(capsule(x, top, x, 58, 5), WHITE)
    c.shape(capsule(24, 56, 32, 72, 5), WHITE)


def icon_close(c):
    for a in (45, 135):
        c.shape(rotated(rect_box(42, 12, 54, 84, 4), 48, 48, a), WHITE)


def icon_gift(c):
    c.shape(rect_box(16, 40, 80, 84, 3), WHITE)
    c.shape(rect_box(12, 28, 84, 42, 3), WHITE)
    c.shape(rect_box(44, 28, 52, 84), (0.06, 0.08, 0.12, 0.7))
    c.shape(ring(38, 22, 8, 5), WHITE)
    c.shape(ring(58, 22, 8, 5), WHITE)


ICONS = {
    "icon_fire": icon_fire, "icon_zoom": icon_zoom, "icon_reload": icon_reload, "icon_jump": icon_jump,
    "icon_crouch": icon_crouch, "icon_grenade": icon_grenade, "icon_health": icon_health, "icon_pause": icon_pause,
    "icon_auto_fire": icon_auto_fire, "icon_target_assist": icon_target_assist, "icon_use": icon_use,
    "icon_close": icon_close, "icon_gift": icon_gift,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    out = os.path.join(root, "textures", "hud")
    pictures = {
        "crosshair": crosshair(), "hitmarker": hitmarker(), "reticle_use": reticle_use(),
        "reticle_swap": reticle_swap(), "reticle_none": reticle_none(), "scope": scope(), "pain": pain(),
        "badge": badge(), "stick_base": stick_base(), "stick_knob": stick_knob(), "button_round": button_round(),
    }
    for name, draw in ICONS.items():
        pictures[name] = icon(draw)
    for name, canvas in pictures.items():
        canvas.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
