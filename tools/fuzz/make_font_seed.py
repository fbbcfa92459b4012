#!/usr/bin/env python3
"""Writes fuzz/corpus/font/tiny.ttf: the smallest TrueType font the font reader takes,
with glyphs for 'A' (a square), 'g' (a triangle) and a kerning pair, so the fuzzer
starts from a font that lays out and rasterises. Byte for byte the same on every run."""
import struct
import sys


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def glyph(points, end_points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(end_points), min(xs), min(ys), max(xs), max(ys))
    out += b"".join(struct.pack(">H", e) for e in end_points)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([0x01] * len(points))  # on-curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (-len(out) % 2)


def main(path):
    glyphs = [b"", glyph([(100, 0), (100, 700), (600, 700), (600, 0)], [3]),
              glyph([(50, -200), (300, 500), (550, -200)], [2])]
    loca, offset = [], 0
    for g in glyphs:
        loca.append(offset // 2)
        offset += len(g)
    loca.append(offset // 2)
    tables = {}
    tables[b"head"] = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                                  0, -200, 700, 700, 0, 8, 2, 0, 0)
    tables[b"hhea"] = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 100, 700, 0, 0, 700, 1, 0, 0,
                                  0, 0, 0, 0, 0, 3)
    tables[b"maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, 3, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    tables[b"hmtx"] = struct.pack(">HhHhHh", 500, 0, 700, 100, 600, 50)
    tables[b"loca"] = b"".join(struct.pack(">H", o) for o in loca)
    tables[b"glyf"] = b"".join(glyphs)
    # cmap format 4: 'A' -> 1, 'g' -> 2.
    segs = [(0x41, 0x41, 1 - 0x41), (0x67, 0x67, 2 - 0x67), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 2, 1, 2 * n - 2)
    sub += b"".join(struct.pack(">H", s[1]) for s in segs) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segs)
    sub += b"".join(struct.pack(">h", s[2]) for s in segs)
    sub += b"".join(struct.pack(">H", 0) for s in segs)
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    # kern version 0, one horizontal subtable of one pair: 'A' then 'g' closer by 80.
    tables[b"kern"] = struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 20, 1) + \
        struct.pack(">HHHH", 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -80)
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    offset = 12 + 16 * len(tags)
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, table_checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    with open(path, "wb") as f:
        f.write(header + directory + body)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/font/tiny.ttf")
