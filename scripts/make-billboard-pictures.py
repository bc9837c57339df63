#!/usr/bin/env python3
"""Draws the native ad billboard's own pictures (shown until an ad fills
it): a striped placeholder image and a round icon. Plain PNG writing, no
libraries beyond the standard ones."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def image(x, y):
    # Diagonal stripes over a dusk gradient.
    t = y / 191.0
    stripe = ((x + y) // 24) % 2
    r = int(40 + 60 * t + 30 * stripe)
    g = int(60 + 40 * t + 20 * stripe)
    b = int(120 + 80 * (1 - t))
    return (r, g, b, 255)


def icon(x, y):
    cx, cy, d = 63.5, 63.5, math.hypot(x - 63.5, y - 63.5)
    if d > 60:
        return (0, 0, 0, 0)
    # A paw: one pad and four toes.
    pads = [(64, 78, 22), (38, 48, 10), (54, 36, 10), (74, 36, 10), (90, 48, 10)]
    for px, py, pr in pads:
        if math.hypot(x - px, y - py) < pr:
            return (250, 245, 235, 255)
    return (230, 120, 40, 255)


def ad_image(x, y):
    # The simulated network's own creative: a city at sunset.
    t = y / 191.0
    sky = (int(250 - 60 * t), int(150 - 50 * t), int(90 + 60 * t), 255)
    blocks = [(0, 30, 110), (30, 64, 70), (64, 96, 125), (96, 128, 60), (128, 160, 95)]
    for x0, x1, top in blocks:
        if x0 <= x < x1 and y >= top:
            lit = (x // 6 + y // 9) % 5 == 0 and x % 6 > 1 and y % 9 > 2
            return (250, 220, 120, 255) if lit else (40, 35, 60, 255)
    return sky


def ad_icon(x, y):
    # A siren light on a blue tile.
    d = math.hypot(x - 63.5, y - 70)
    if 34 < x < 94 and 86 < y < 100:
        return (60, 60, 70, 255)
    if d < 30 and y < 90:
        return (240, 40, 40, 255) if x < 64 else (40, 90, 240, 255)
    return (20, 60, 140, 255)


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/billboard")
    out.mkdir(parents=True, exist_ok=True)
    png(out / "image.png", 160, 192, image)
    png(out / "icon.png", 128, 128, icon)
    png(out / "ad-image.png", 160, 192, ad_image)
    png(out / "ad-icon.png", 128, 128, ad_icon)
