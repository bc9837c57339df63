#!/usr/bin/env python3
"""Draws the web app's icons: a paw print on a badge in the game's colours,
as PNG files written with the standard library alone (zlib and struct).

    make-icons.py OUTPUT_FOLDER

Writes icon-192.png and icon-512.png (a round badge on a clear ground) and
icon-maskable-512.png (full bleed, the paw inside the safe circle that
launchers keep when they cut their own shape)."""
import math
import os
import struct
import sys
import zlib

NAVY = (15, 26, 36)
GOLD = (255, 211, 77)
BLUE = (38, 86, 140)

# The paw: one pad and four toes, as ellipses (centre x, centre y, radius x,
# radius y, tilt in degrees) in a unit square.
PAW = [
    (0.50, 0.64, 0.19, 0.16, 0),
    (0.27, 0.44, 0.075, 0.10, -25),
    (0.41, 0.31, 0.08, 0.11, -8),
    (0.59, 0.31, 0.08, 0.11, 8),
    (0.73, 0.44, 0.075, 0.10, 25),
]


def in_ellipse(x, y, e):
    cx, cy, rx, ry, tilt = e
    a = math.radians(tilt)
    dx, dy = x - cx, y - cy
    u = dx * math.cos(a) + dy * math.sin(a)
    v = -dx * math.sin(a) + dy * math.cos(a)
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


def colour_at(x, y, maskable):
    """RGBA of the point (x, y) of the unit square."""
    r = math.hypot(x - 0.5, y - 0.5)
    if maskable:
        # Full bleed; the paw shrinks into the central 80 % circle.
        px, py = 0.5 + (x - 0.5) / 0.72, 0.5 + (y - 0.5) / 0.72
        if any(in_ellipse(px, py, e) for e in PAW):
            return GOLD + (255,)
        return (BLUE if r < 0.36 else NAVY) + (255,)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.44:
        return GOLD + (255,)
    px, py = 0.5 + (x - 0.5) / 0.82, 0.5 + (y - 0.5) / 0.82
    if any(in_ellipse(px, py, e) for e in PAW):
        return GOLD + (255,)
    return NAVY + (255,)


def render(size, maskable, samples=3):
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter: none
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    c = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size, maskable)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(round(acc[k] / acc[3]) for k in range(3)) + bytes([round(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + \
        chunk(b"IEND", b"")


def main(argv):
    if len(argv) != 2:
        print("usage: make-icons.py OUTPUT_FOLDER", file=sys.stderr)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        path = os.path.join(out, name)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(png(size, render(size, maskable, 2 if size > 256 else 3)))
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
