#!/usr/bin/env python3
"""Draws the bundled sprite sheets, the logo and the desktop icons as pixel art.

Run from the repository root: python3 tools/make_assets.py
Only the standard library is used; the PNGs it writes are committed under assets/ and,
for the icons, packaging/icons/.
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets"
ICONS = Path(__file__).resolve().parent.parent / "packaging" / "icons"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, w, h, c):
        for y in range(int(y0), int(y0 + h)):
            for x in range(int(x0), int(x0 + w)):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, outline=None):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx = (x + 0.5 - cx) / max(rx, 0.5)
                dy = (y + 0.5 - cy) / max(ry, 0.5)
                d = dx * dx + dy * dy
                if d <= 1.0:
                    edge = outline is not None and d > (1 - 2.2 / max(min(rx, ry), 1)) ** 2
                    self.put(x, y, outline if edge else c)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png)


INK = (34, 32, 52, 255)
SKIN = (238, 195, 154, 255)
SHIRT = (91, 110, 225, 255)
PANTS = (63, 63, 116, 255)
HAIR = (143, 86, 59, 255)


def hero_walk():
    """3 x 4 cells of 64 px: rows face down, left, right, up; columns are walk steps."""
    size = 64
    c = Canvas(3 * size, 4 * size)
    for row in range(4):
        for col in range(3):
            ox, oy = col * size, row * size
            step = (-1, 0, 1)[col]
            bob = 0 if col == 1 else -2
            cx = ox + 32
            # legs swing with the step
            c.rect(cx - 8 + 3 * step, oy + 44, 6, 12, PANTS)
            c.rect(cx + 2 - 3 * step, oy + 44, 6, 12, PANTS)
            c.rect(cx - 9 + 3 * step, oy + 55, 8, 3, INK)
            c.rect(cx + 1 - 3 * step, oy + 55, 8, 3, INK)
            # body and arms
            c.rect(cx - 10, oy + 28 + bob, 20, 18, SHIRT)
            c.rect(cx - 14, oy + 30 + bob + 2 * step, 4, 12, SKIN)
            c.rect(cx + 10, oy + 30 + bob - 2 * step, 4, 12, SKIN)
            # head
            c.ellipse(cx, oy + 18 + bob, 11, 11, SKIN, INK)
            c.ellipse(cx, oy + 11 + bob, 11, 5, HAIR)
            if row == 0:  # facing the viewer
                c.rect(cx - 5, oy + 18 + bob, 2, 3, INK)
                c.rect(cx + 3, oy + 18 + bob, 2, 3, INK)
            elif row == 1:  # facing left
                c.rect(cx - 7, oy + 18 + bob, 2, 3, INK)
            elif row == 2:  # facing right
                c.rect(cx + 5, oy + 18 + bob, 2, 3, INK)
            else:  # facing away: all hair
                c.ellipse(cx, oy + 16 + bob, 10, 8, HAIR)
    return c


def slime_bounce():
    """4 x 1 cells of 128 px: a slime squashes and stretches."""
    size = 128
    c = Canvas(4 * size, size)
    body = (99, 199, 77, 255)
    dark = (38, 92, 66, 255)
    shapes = [(40, 30), (46, 24), (36, 38), (30, 46)]
    for i, (rx, ry) in enumerate(shapes):
        ox = i * size
        floor = 112
        cy = floor - ry - (10 * i if i >= 2 else 0)
        c.ellipse(ox + 64, floor + 4, rx * 0.9, 5, (0, 0, 0, 90))
        c.ellipse(ox + 64, cy, rx, ry, body, dark)
        c.ellipse(ox + 52, cy - ry * 0.5, rx * 0.25, ry * 0.15, (200, 240, 190, 255))
        c.rect(ox + 52, cy - 4, 6, 8, INK)
        c.rect(ox + 70, cy - 4, 6, 8, INK)
    return c


def trinkets():
    """8 x 3 cells of 32 px: a spinning coin, a twinkling gem and a flickering flame."""
    size = 32
    c = Canvas(8 * size, 3 * size)
    gold, gold_dark = (251, 242, 54, 255), (223, 113, 38, 255)
    for i in range(8):
        ox = i * size
        # coin
        rx = max(1.0, 12 * abs(math.cos(i * math.pi / 8)))
        c.ellipse(ox + 16, 16, rx, 12, gold, gold_dark)
        if rx > 4:
            c.rect(ox + 15, 10, 2, 12, gold_dark)
        # gem with a sparkle that travels round it
        oy = size
        for y in range(6, 26):
            half = 10 - abs(y - 14) if y < 14 else int((26 - y) * 10 / 12)
            for x in range(16 - half, 16 + half):
                shade = (91, 206, 250, 255) if x < 16 else (48, 96, 130, 255)
                c.put(ox + x, oy + y, shade)
        a = i * math.pi / 4
        sx, sy = 16 + 9 * math.cos(a), 15 + 9 * math.sin(a)
        for d in range(-2, 3):
            c.put(ox + sx + d, oy + sy, (255, 255, 255, 255))
            c.put(ox + sx, oy + sy + d, (255, 255, 255, 255))
        # flame
        oy = 2 * size
        h = 10 + (3, 5, 7, 5, 2, 4, 6, 4)[i]
        sway = (0, 1, 2, 1, 0, -1, -2, -1)[i]
        c.ellipse(ox + 16 + sway * 0.5, oy + 28 - h / 2, 7, h / 2 + 1, (223, 113, 38, 255))
        c.ellipse(ox + 16 + sway, oy + 28 - h / 3, 4, h / 3 + 1, (251, 242, 54, 255))
        c.rect(ox + 10, oy + 28, 12, 3, (105, 106, 106, 255))
    return c


def logo():
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            # rounded square
            dx = max(0, abs(x - 31.5) - 22)
            dy = max(0, abs(y - 31.5) - 22)
            if dx * dx + dy * dy <= 100:
                t = y / 63
                c.put(x, y, (int(33 + 60 * t), int(150 - 60 * t), 243, 255))
    # a 2 x 2 grid of cells with one highlighted, for "sprite sheet"
    for gx in range(2):
        for gy in range(2):
            fill = (251, 242, 54, 255) if (gx, gy) == (0, 0) else (255, 255, 255, 255)
            c.rect(14 + gx * 19, 14 + gy * 19, 17, 17, fill)
            c.rect(14 + gx * 19, 14 + gy * 19, 17, 2, INK)
    return c


def icon(n):
    """The logo's design drawn at n x n pixels: the rounded square sampled at pixel centres,
    the four cells laid out in whole pixels so they stay apart at the small sizes."""
    c = Canvas(n, n)
    s = n / 64
    for y in range(n):
        for x in range(n):
            fx = (x + 0.5) / s - 0.5
            fy = (y + 0.5) / s - 0.5
            dx = max(0, abs(fx - 31.5) - 22)
            dy = max(0, abs(fy - 31.5) - 22)
            if dx * dx + dy * dy <= 100:
                t = min(1.0, max(0.0, fy / 63))
                c.put(x, y, (int(33 + 60 * t), int(150 - 60 * t), 243, 255))
    cell = max(3, round(17 * s))
    gap = max(1, round(2 * s))
    bar = max(1, round(2 * s))
    margin = (n - 2 * cell - gap) // 2
    for gx in range(2):
        for gy in range(2):
            fill = (251, 242, 54, 255) if (gx, gy) == (0, 0) else (255, 255, 255, 255)
            x0 = margin + gx * (cell + gap)
            y0 = margin + gy * (cell + gap)
            c.rect(x0, y0, cell, cell, fill)
            c.rect(x0, y0, cell, bar, INK)
    return c


if __name__ == "__main__":
    hero_walk().save(ROOT / "sprites" / "hero_walk.png")
    slime_bounce().save(ROOT / "sprites" / "slime_bounce.png")
    trinkets().save(ROOT / "sprites" / "trinkets.png")
    logo().save(ROOT / "logo.png")
    for size in ICON_SIZES:
        icon(size).save(ICONS / f"{size}x{size}" / "tavrel.png")
    print("assets written to", ROOT)
