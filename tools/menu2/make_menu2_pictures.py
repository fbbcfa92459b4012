#!/usr/bin/env python3
"""Draws the pictures of the talents, settings, pause, rankings, profile and daily-reward
screens from simple shapes and writes them as PNG files.

    python3 tools/menu2/make_menu2_pictures.py [asset folder]   (default: assets/)

Writes textures/ui2/*.png. Standard library only; the output is the same on every run.
"""
import math
import os
import struct
import sys
import zlib


class Canvas:
    """RGBA picture, float channels 0..1 (not premultiplied), origin top-left."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, color, coverage):
        p = self.px[y * self.w + x]
        a = color[3] * min(coverage, 1.0)
        out = a + p[3] * (1.0 - a)
        if out <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out
        p[3] = out

    def fill(self, sdf, color, shade=None):
        """Fills where sdf < 0 with a one-pixel soft edge; shade(x, y) may colour per pixel."""
        for y in range(self.h):
            for x in range(self.w):
                cov = 0.5 - sdf(x + 0.5, y + 0.5)
                if cov > 0.0:
                    self.blend(x, y, shade(x + 0.5, y + 0.5) if shade else color, cov)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(max(0, min(255, int(round(c * 255)))) for c in self.px[y * self.w + x])

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# Distance functions (negative inside) --------------------------------------------------

def rrect(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def box(x0, y0, x1, y1, r=0.0):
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
    def f(x, y):
        d, inside, n = float("inf"), False, len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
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


def hexagon(cx, cy, r):
    return polygon([(cx + r * math.cos(math.radians(60 * i + 30)), cy + r * math.sin(math.radians(60 * i + 30)))
                    for i in range(6)])


def rgb(code, a=1.0):
    return (int(code[0:2], 16) / 255, int(code[2:4], 16) / 255, int(code[4:6], 16) / 255, a)


def vertical(top, bottom, h):
    return lambda x, y: tuple(top[i] + (bottom[i] - top[i]) * (y / h) for i in range(4))


WHITE = (1, 1, 1, 1)


# Pictures --------------------------------------------------------------------------------

def panel(w, h, top, bottom, border):
    c = Canvas(w, h)
    c.fill(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 16), border)
    c.fill(rrect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 13), None, vertical(top, bottom, h))
    return c


def button(top, bottom, border, w=192, h=72):
    c = Canvas(w, h)
    c.fill(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 16), border)
    c.fill(rrect(w / 2, h / 2, w / 2 - 5, h / 2 - 5, 12), None, vertical(top, bottom, h))
    c.fill(rrect(w / 2, h * 0.3, w / 2 - 14, h * 0.1, 6), (1, 1, 1, 0.15))
    return c


def row(tint):
    c = Canvas(256, 48)
    c.fill(rrect(128, 24, 127, 23, 8), rgb(tint, 0.92))
    c.fill(rrect(128, 12, 120, 6, 4), (1, 1, 1, 0.06))
    return c


def rank_badge(face, rim):
    c = Canvas(64, 64)
    c.fill(hexagon(32, 32, 30), rim)
    c.fill(hexagon(32, 32, 25), None, vertical(face, tuple(v * 0.75 for v in face[:3]) + (1,), 64))
    return c


def flag():
    """A made-up banner: teal and ochre halves split on the diagonal, a white disc."""
    c = Canvas(48, 32)
    c.fill(box(0, 0, 48, 32), rgb("1f7a7a"))
    c.fill(polygon([(48, 0), (48, 32), (0, 32)]), rgb("d9a43a"))
    c.fill(circle(24, 16, 6), rgb("f2f2f2"))
    return c


def avatar():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 31), rgb("3b4658"))
    c.fill(circle(32, 25, 11), rgb("aeb8c8"))
    c.fill(subtract(circle(32, 66, 24), box(0, 0, 64, 40)), rgb("aeb8c8"))
    return c


def talent_cell():
    c = Canvas(128, 128)
    c.fill(hexagon(64, 64, 62), rgb("5e7da8"))
    c.fill(hexagon(64, 64, 56), None, vertical(rgb("2f3f57"), rgb("1b2433"), 128))
    return c


def highlight():
    c = Canvas(128, 128)
    c.fill(subtract(hexagon(64, 64, 63), hexagon(64, 64, 54)), rgb("ffd24a"))
    return c


def lock():
    c = Canvas(64, 64)
    c.fill(subtract(capsule(32, 18, 32, 30, 13), capsule(32, 18, 32, 30, 7)), rgb("d8dde6"))
    c.fill(box(14, 28, 50, 56, 5), rgb("d8dde6"))
    c.fill(capsule(32, 38, 32, 46, 3.5), rgb("3a4250"))
    return c


def tick():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), rgb("2fa84f"))
    c.fill(union(capsule(18, 33, 28, 43, 4), capsule(28, 43, 47, 22, 4)), WHITE)
    return c


def coin():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), rgb("c9901c"))
    c.fill(circle(32, 32, 25), rgb("f4c542"))
    c.fill(subtract(ring(32, 32, 13, 5), box(36, 26, 50, 38)), rgb("c9901c"))
    return c


def gift():
    c = Canvas(64, 64)
    c.fill(box(8, 22, 56, 58, 4), rgb("6b7f3a"))
    c.fill(box(4, 16, 60, 26, 3), rgb("85a04a"))
    c.fill(box(28, 16, 36, 58), rgb("e0c048"))
    c.fill(union(circle(24, 12, 6), circle(40, 12, 6)), rgb("e0c048"))
    return c


def day_cell():
    return panel(128, 176, rgb("33465f"), rgb("1f2a3a"), rgb("6d8bb3"))


def day_glow():
    c = Canvas(128, 176)
    c.fill(subtract(rrect(64, 88, 63, 87, 16), rrect(64, 88, 56, 80, 12)), rgb("ffd24a"))
    return c


def slider_back():
    c = Canvas(256, 24)
    c.fill(rrect(128, 12, 127, 10, 10), rgb("1a2230"))
    return c


def slider_fill():
    c = Canvas(256, 24)
    c.fill(rrect(128, 12, 127, 10, 10), None, vertical(rgb("ffb347"), rgb("e07a10"), 24))
    return c


def knob():
    c = Canvas(48, 48)
    c.fill(circle(24, 24, 23), rgb("e07a10"))
    c.fill(circle(24, 24, 18), WHITE)
    return c


def spinner():
    c = Canvas(96, 96)
    for i in range(8):
        a = math.radians(i * 45)
        c.fill(circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 5 + i * 0.8), (1, 1, 1, 0.3 + 0.09 * i))
    return c


def talent_icon(kind):
    c = Canvas(96, 96)
    if kind == "health":
        c.fill(union(box(38, 16, 58, 80, 4), box(16, 38, 80, 58, 4)), rgb("e85a5a"))
    elif kind == "armor":
        c.fill(polygon([(48, 10), (82, 22), (78, 56), (48, 86), (18, 56), (14, 22)]), rgb("7fa6d9"))
        c.fill(polygon([(48, 22), (70, 30), (67, 54), (48, 74)]), rgb("a8c6ec"))
    elif kind == "damage":
        c.fill(union(box(38, 30, 58, 84, 3), subtract(circle(48, 34, 10), box(30, 34, 66, 50))), rgb("f2b84b"))
        c.fill(box(34, 76, 62, 86, 2), rgb("c98d22"))
    elif kind == "reload":
        c.fill(subtract(ring(48, 48, 28, 10), polygon([(48, 48), (96, 20), (96, 0)])), rgb("8fd18f"))
        c.fill(polygon([(70, 8), (86, 34), (60, 36)]), rgb("8fd18f"))
    elif kind == "accuracy":
        c.fill(union(ring(48, 48, 28, 6), box(45, 8, 51, 34), box(45, 62, 51, 88), box(8, 45, 34, 51),
                     box(62, 45, 88, 51)), rgb("e8e8e8"))
        c.fill(circle(48, 48, 5), rgb("e85a5a"))
    elif kind == "speed":
        for i in range(3):
            x = 18 + i * 22
            c.fill(polygon([(x, 18), (x + 26, 48), (x, 78), (x + 10, 78), (x + 36, 48), (x + 10, 18)]),
                   rgb("6fd0e8", 0.5 + 0.25 * i))
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    out = os.path.join(root, "textures", "ui2")
    pictures = {
        "PanelBG": panel(256, 256, rgb("1e2a3c"), rgb("121a26"), rgb("4a6488")),
        "PopupBG": panel(256, 256, rgb("2a3a52"), rgb("1a2535"), rgb("ffb347")),
        "ButtonOrange": button(rgb("ffb347"), rgb("e07a10"), rgb("8a4a08")),
        "ButtonBlue": button(rgb("5aa0f0"), rgb("2a64b8"), rgb("173a6e")),
        "ButtonGreen": button(rgb("6fd07a"), rgb("2f9a48"), rgb("1a5a2a")),
        "ButtonGrey": button(rgb("8a94a4"), rgb("5a6474"), rgb("343c48")),
        "RowBG0": row("2c3c56"), "RowBG1": row("34486a"), "RowBG2": row("2a4a4e"), "RowBG3": row("3c3a5c"),
        "RankNo1": rank_badge(rgb("ffd24a"), rgb("9a7410")),
        "RankNo2": rank_badge(rgb("dfe4ea"), rgb("7d8590")),
        "RankNo3": rank_badge(rgb("e09a5a"), rgb("7a4a20")),
        "RankNo": rank_badge(rgb("5a6c88"), rgb("2a3448")),
        "Flag": flag(), "Avatar": avatar(),
        "TalentCell": talent_cell(), "Highlight": highlight(), "Lock": lock(), "Tick": tick(),
        "Coin": coin(), "Gift": gift(), "DayCell": day_cell(), "DayGlow": day_glow(),
        "SliderBack": slider_back(), "SliderFill": slider_fill(), "SliderKnob": knob(), "Spinner": spinner(),
    }
    for kind in ("health", "armor", "damage", "reload", "accuracy", "speed"):
        pictures["Talent" + kind.capitalize()] = talent_icon(kind)
    for name, picture in pictures.items():
        picture.save(os.path.join(out, name + ".png"))
    print("wrote %d pictures to %s" % (len(pictures), out))


if __name__ == "__main__":
    main()
