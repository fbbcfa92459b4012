#!/usr/bin/env python3
"""Draws the menu scene's pictures from simple shapes and writes them as PNG files.

    python3 tools/menu/make_menu_pictures.py [asset folder]   (default: assets/)

Writes textures/ui/*.png (buttons, panels, icons, markers), textures/WeaponIcons/<Id>.png
(one silhouette per catalogue weapon) and textures/Episodes/<n>.png (one landscape per
episode). Standard library only; the output is the same on every run.
"""
import math
import os
import struct
import sys
import zlib


# Canvas ---------------------------------------------------------------------------------

class Canvas:
    """RGBA picture with premultiplied-free float channels 0..1, origin top-left."""

    def __init__(self, w, h, color=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(color) for _ in range(w * h)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0.0:
            return
        p = self.px[y * self.w + x]
        a = color[3] * min(coverage, 1.0)
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def shape(self, sdf, color, box=None, shade=None):
        """Fills where sdf(x, y) < 0 with a one-pixel soft edge. `shade(x, y)` may give
        a colour per pixel instead of `color`. `box` limits the pixels visited."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = 0.5 - d
                if cov > 0.0:
                    self.blend(x, y, shade(x + 0.5, y + 0.5) if shade else color, cov)

    def gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            c = [top[i] + (bottom[i] - top[i]) * t for i in range(4)]
            for x in range(self.w):
                self.blend(x, y, c, 1.0)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(max(0, min(255, int(round(c * 255)))) for c in p)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# Distance functions (negative inside) ----------------------------------------------------

def rrect(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def rect_box(x0, y0, x1, y1, r=0.0):
    return rrect((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return f


def polygon(points):
    """Signed distance to a simple polygon (points in order)."""
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            px, py = x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            d = min(d, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def rotated(f, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: f(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def rgb(hexcode, a=1.0):
    return (int(hexcode[0:2], 16) / 255, int(hexcode[2:4], 16) / 255, int(hexcode[4:6], 16) / 255, a)


WHITE = (1, 1, 1, 1)


# UI pictures ----------------------------------------------------------------------------

def panel(w, h, r, fill, border=None, border_width=3):
    c = Canvas(w, h)
    if border:
        c.shape(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), border)
        c.shape(rrect(w / 2, h / 2, w / 2 - 1 - border_width, h / 2 - 1 - border_width, max(1, r - border_width)), fill)
    else:
        c.shape(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), fill)
    return c


def button(w, h, top, bottom, border):
    c = Canvas(w, h)
    c.shape(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 18), border)
    inner = rrect(w / 2, h / 2, w / 2 - 5, h / 2 - 5, 14)
    c.shape(inner, None, shade=lambda x, y: tuple(top[i] + (bottom[i] - top[i]) * (y / h) for i in range(4)))
    c.shape(rrect(w / 2, h * 0.3, w / 2 - 12, h * 0.12, 8), (1, 1, 1, 0.12))
    return c


def icon_canvas(size=96):
    return Canvas(size, size), size / 96.0


def icon_gear():
    c, k = icon_canvas()
    body = circle(48 * k, 48 * k, 28 * k)
    teeth = [rotated(rect_box(42 * k, 8 * k, 54 * k, 26 * k, 2 * k), 48 * k, 48 * k, a) for a in range(0, 360, 45)]
    c.shape(subtract(union(body, *teeth), circle(48 * k, 48 * k, 12 * k)), WHITE)
    return c


def icon_exit():
    c, k = icon_canvas()
    door = subtract(rect_box(18, 12, 58, 84, 4), rect_box(26, 20, 50, 76, 2))
    c.shape(door, WHITE)
    c.shape(capsule(40, 48, 78, 48, 5), WHITE)
    c.shape(polygon([(86, 48), (68, 32), (68, 64)]), WHITE)
    return c


def icon_profile():
    c, _ = icon_canvas()
    c.shape(circle(48, 34, 18), WHITE)
    c.shape(subtract(circle(48, 96, 38), rect_box(0, 86, 96, 96)), WHITE)
    return c


def icon_ranking():
    c, _ = icon_canvas()
    c.shape(rect_box(36, 26, 60, 84, 3), WHITE)
    c.shape(rect_box(10, 46, 34, 84, 3), (1, 1, 1, 0.85))
    c.shape(rect_box(62, 58, 86, 84, 3), (1, 1, 1, 0.7))
    c.shape(polygon([(48, 4), (53, 15), (65, 16), (56, 23), (59, 34), (48, 28), (37, 34), (40, 23), (31, 16), (43, 15)]),
            rgb("ffd34d"))
    return c


def icon_more_games():
    c, _ = icon_canvas()
    for (x, y) in [(14, 14), (52, 14), (14, 52), (52, 52)]:
        c.shape(rect_box(x, y, x + 30, y + 30, 7), WHITE)
    return c


def icon_video():
    c, _ = icon_canvas()
    c.shape(subtract(rect_box(8, 20, 88, 76, 12), polygon([(38, 32), (38, 64), (64, 48)])), WHITE)
    return c


def icon_lock(size=96, color=WHITE):
    c = Canvas(size, size)
    k = size / 96.0
    c.shape(subtract(ring(48 * k, 40 * k, 20 * k, 9 * k), rect_box(0, 40 * k, size, size)), color)
    c.shape(rect_box(22 * k, 40 * k, 74 * k, 86 * k, 8 * k), color)
    c.shape(circle(48 * k, 60 * k, 7 * k), (0.1, 0.1, 0.12, 1))
    c.shape(rect_box(45 * k, 60 * k, 51 * k, 75 * k, 2 * k), (0.1, 0.1, 0.12, 1))
    return c


def icon_check():
    c, _ = icon_canvas()
    c.shape(circle(48, 48, 44), rgb("2fb34a"))
    c.shape(union(capsule(26, 50, 42, 66, 7), capsule(42, 66, 72, 32, 7)), WHITE)
    return c


def coin():
    c, _ = icon_canvas()
    c.shape(circle(48, 48, 44), rgb("b8860b"))
    c.shape(circle(48, 48, 38), rgb("ffcc33"))
    c.shape(ring(48, 48, 29, 4), rgb("e0a400"))
    c.shape(rect_box(42, 28, 54, 68, 4), rgb("e0a400"))
    return c


def badge():
    c = Canvas(48, 48)
    c.shape(circle(24, 24, 22), WHITE)
    c.shape(circle(24, 24, 18), rgb("e53935"))
    c.shape(rect_box(21, 11, 27, 29, 3), WHITE)
    c.shape(circle(24, 35, 3.5), WHITE)
    return c


def current_marker():
    c = Canvas(128, 128)
    c.shape(ring(64, 64, 56, 8), rgb("ffd34d"))
    c.shape(polygon([(64, 0), (50, 18), (78, 18)]), rgb("ffd34d"))
    return c


def crosshair():
    c = Canvas(256, 256)
    c.shape(ring(128, 128, 90, 10), rgb("e0e6ee"))
    c.shape(ring(128, 128, 40, 6), rgb("e0e6ee"))
    for a in (0, 90, 180, 270):
        c.shape(rotated(rect_box(123, 14, 133, 78, 3), 128, 128, a), rgb("e0e6ee"))
    c.shape(circle(128, 128, 8), rgb("e53935"))
    return c


def type_icon(kind):
    c = Canvas(128, 64)
    col = WHITE
    if kind == 0:  # pistol
        c.shape(rect_box(30, 18, 100, 32, 3), col)
        c.shape(polygon([(40, 30), (58, 30), (52, 56), (34, 56)]), col)
    elif kind == 1:  # assault rifle
        c.shape(rect_box(6, 24, 40, 36, 4), col)
        c.shape(rect_box(36, 20, 92, 36, 3), col)
        c.shape(rect_box(90, 25, 124, 31, 2), col)
        c.shape(polygon([(58, 34), (70, 34), (76, 56), (64, 58)]), col)
        c.shape(polygon([(42, 34), (50, 34), (46, 50), (38, 50)]), col)
    elif kind == 2:  # sniper rifle
        c.shape(polygon([(2, 26), (30, 26), (36, 40), (4, 44)]), col)
        c.shape(rect_box(30, 24, 84, 36, 3), col)
        c.shape(rect_box(82, 28, 126, 32, 1.5), col)
        c.shape(rect_box(44, 12, 76, 20, 3), col)
        c.shape(rect_box(56, 18, 62, 26, 1), col)
    else:  # submachine gun
        c.shape(rect_box(24, 20, 92, 38, 4), col)
        c.shape(rect_box(90, 26, 112, 32, 2), col)
        c.shape(rect_box(52, 36, 62, 60, 2), col)
        c.shape(polygon([(30, 36), (40, 36), (36, 54), (26, 54)]), col)
        c.shape(rect_box(8, 24, 26, 30, 2), col)
    return c


# Weapon icons ---------------------------------------------------------------------------

METAL = rgb("3a3f47")
DARK = rgb("23262b")
WOOD = rgb("8a5a2b")
STEEL = rgb("9aa3ad")


def weapon_icon(parts):
    c = Canvas(256, 128)
    for kind, data, color in parts:
        f = polygon(data) if kind == "poly" else rect_box(*data)
        c.shape(f, color)
    return c


WEAPON_ICONS = {
    "AK47": [
        ("poly", [(8, 52), (62, 50), (66, 64), (14, 82)], WOOD),
        ("rect", (60, 46, 150, 66, 4), METAL),
        ("rect", (148, 50, 240, 57, 2), DARK),
        ("rect", (150, 57, 200, 64, 2), WOOD),
        ("rect", (228, 42, 234, 50, 1), DARK),
        ("poly", [(110, 64), (128, 64), (146, 108), (126, 112)], DARK),
        ("poly", [(70, 64), (84, 64), (80, 92), (66, 92)], WOOD),
    ],
    "M9": [
        ("rect", (60, 38, 196, 60, 4), STEEL),
        ("rect", (64, 58, 190, 66, 2), METAL),
        ("poly", [(72, 64), (108, 64), (100, 112), (66, 112)], DARK),
        ("poly", [(108, 64), (126, 64), (124, 80), (106, 80)], METAL),
    ],
    "MP5": [
        ("rect", (10, 50, 56, 58, 3), METAL),
        ("rect", (10, 58, 18, 80, 2), METAL),
        ("rect", (54, 42, 170, 66, 6), DARK),
        ("rect", (168, 50, 214, 58, 3), METAL),
        ("poly", [(120, 64), (134, 64), (140, 104), (124, 106)], METAL),
        ("poly", [(72, 64), (86, 64), (82, 94), (68, 94)], DARK),
        ("rect", (170, 56, 196, 70, 4), DARK),
    ],
    "M4": [
        ("poly", [(6, 50), (54, 48), (56, 70), (10, 78)], DARK),
        ("rect", (52, 44, 146, 66, 4), METAL),
        ("rect", (144, 46, 204, 64, 5), DARK),
        ("rect", (202, 51, 246, 57, 2), METAL),
        ("rect", (84, 32, 120, 44, 3), DARK),
        ("poly", [(106, 64), (122, 64), (128, 102), (110, 104)], METAL),
        ("poly", [(62, 64), (76, 64), (72, 92), (58, 92)], DARK),
    ],
    "Deagle": [
        ("rect", (48, 34, 212, 62, 3), STEEL),
        ("rect", (52, 60, 206, 68, 2), rgb("c8cdd3")),
        ("poly", [(60, 66), (102, 66), (94, 116), (54, 116)], DARK),
        ("poly", [(102, 66), (124, 66), (120, 84), (100, 84)], METAL),
    ],
    "SVD": [
        ("poly", [(4, 50), (50, 50), (58, 62), (40, 66), (10, 84)], WOOD),
        ("rect", (54, 48, 140, 64, 3), METAL),
        ("rect", (138, 52, 252, 57, 1.5), DARK),
        ("rect", (140, 56, 186, 64, 2), WOOD),
        ("rect", (72, 30, 132, 42, 5), DARK),
        ("rect", (96, 40, 104, 48, 1), DARK),
        ("poly", [(100, 62), (114, 62), (120, 94), (104, 96)], DARK),
    ],
}


# Episode pictures -----------------------------------------------------------------------

EPISODES = [
    # sky top, sky bottom, far hills, near ground, sun, silhouettes
    ("f6b26b", "fde7c1", "c98b4f", "a86b35", "fff3c4", "desert"),
    ("1d2b4a", "56689a", "2b3556", "1a2036", "f2f2f2", "city"),
    ("9fc5e8", "e8f1fa", "b7c7d6", "f4f7fb", "ffffff", "snow"),
    ("3f7d4f", "a9d18e", "2f5e3a", "1f3d27", "fff5b0", "jungle"),
]


def episode_picture(sky_top, sky_bottom, hills, ground, sun, kind):
    w, h = 320, 160
    c = Canvas(w, h)
    c.gradient(rgb(sky_top), rgb(sky_bottom))
    c.shape(circle(232, 48, 20), rgb(sun, 0.9), box=(200, 16, 264, 80))
    hill_pts = [(0, 110)] + [(x, 100 - 22 * math.sin(x / 37.0) - 10 * math.sin(x / 13.0)) for x in range(0, w + 1, 8)] + [(w, h), (0, h)]
    c.shape(polygon(hill_pts), rgb(hills))
    if kind == "city":
        x = 10
        for i, bh in enumerate([60, 90, 70, 110, 50, 85, 100, 65, 75]):
            bw = 24 + (i * 7) % 14
            c.shape(rect_box(x, 130 - bh, x + bw, 130), rgb("10162a"), box=(x, 130 - bh, x + bw, 130))
            for wy in range(130 - bh + 8, 126, 14):
                for wx in range(x + 5, x + bw - 5, 9):
                    if (wx * 7 + wy * 3 + i) % 5 < 3:
                        c.shape(rect_box(wx, wy, wx + 4, wy + 6), rgb("ffd77a"), box=(wx, wy, wx + 4, wy + 6))
            x += bw + 8
    elif kind == "jungle":
        for tx in range(14, w, 36):
            c.shape(rect_box(tx - 3, 80, tx + 3, 140), rgb("2b1d12"), box=(tx - 4, 80, tx + 4, 140))
            c.shape(circle(tx, 78, 20), rgb("1f4d2a"), box=(tx - 21, 57, tx + 21, 99))
    elif kind == "desert":
        c.shape(polygon([(60, 128), (100, 70), (140, 128)]), rgb("b98246"), box=(60, 70, 140, 128))
        c.shape(polygon([(120, 128), (150, 90), (180, 128)]), rgb("a4703a"), box=(120, 90, 180, 128))
    elif kind == "snow":
        c.shape(polygon([(40, 130), (110, 40), (180, 130)]), rgb("8ea6bd"), box=(40, 40, 180, 130))
        c.shape(polygon([(88, 68), (110, 40), (132, 68), (120, 62), (110, 70), (100, 62)]), WHITE, box=(88, 40, 132, 70))
    ground_pts = [(0, 128)] + [(x, 126 - 4 * math.sin(x / 19.0)) for x in range(0, w + 1, 8)] + [(w, h), (0, h)]
    c.shape(polygon(ground_pts), rgb(ground))
    return c


# Main -----------------------------------------------------------------------------------

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    tex = os.path.join(root, "textures")
    ui = os.path.join(tex, "ui")

    pictures = {
        "button_blue": button(256, 96, rgb("3d7bd9"), rgb("23509c"), rgb("0f2a55")),
        "button_green": button(256, 96, rgb("48c25a"), rgb("23853a"), rgb("0d3d19")),
        "button_orange": button(256, 96, rgb("ffad33"), rgb("e07a00"), rgb("6b3600")),
        "button_gray": button(256, 96, rgb("5d6673"), rgb("3c434d"), rgb("1c2026")),
        "button_red": button(256, 96, rgb("e5533d"), rgb("a8321f"), rgb("4d140b")),
        "panel_dark": panel(256, 256, 24, rgb("1b2230", 0.94), rgb("4a5a78")),
        "panel_light": panel(256, 256, 24, rgb("2b3446", 0.96), rgb("6b7fa6")),
        "bar_back": panel(256, 32, 14, rgb("10141c"), rgb("394457"), 2),
        "bar_fill_green": panel(256, 32, 14, rgb("52d273")),
        "bar_fill_orange": panel(256, 32, 14, rgb("ffb347")),
        "level_button": button(128, 128, rgb("3d7bd9"), rgb("23509c"), rgb("0f2a55")),
        "icon_settings": icon_gear(),
        "icon_exit": icon_exit(),
        "icon_profile": icon_profile(),
        "icon_ranking": icon_ranking(),
        "icon_more_games": icon_more_games(),
        "icon_video": icon_video(),
        "icon_lock": icon_lock(),
        "icon_check": icon_check(),
        "coin": coin(),
        "badge": badge(),
        "current_marker": current_marker(),
        "loading_emblem": crosshair(),
        "type_pistol": type_icon(0),
        "type_assault": type_icon(1),
        "type_sniper": type_icon(2),
        "type_submachine": type_icon(3),
    }
    for name, canvas in pictures.items():
        canvas.save(os.path.join(ui, name + ".png"))
    for weapon_id, parts in WEAPON_ICONS.items():
        weapon_icon(parts).save(os.path.join(tex, "WeaponIcons", weapon_id + ".png"))
    for i, e in enumerate(EPISODES):
        episode_picture(*e).save(os.path.join(tex, "Episodes", "%d.png" % i))


if __name__ == "__main__":
    main()
