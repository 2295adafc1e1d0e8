#!/usr/bin/env python3
"""Generates the level textures under assets/textures/ from nothing but
arithmetic: brick, cobble, stone blocks, grass, planks, metal plates, ice,
rusted metal and basalt.
Every texture is 128 x 128, tiles seamlessly and is kept light and nearly
grey, so that one texture serves many themes: a material's colour tints it.
The output is the same on every run (the noise is a hash of the pixel, no
random numbers), and the PNG writer is the standard library's zlib.

Usage: tools/make-textures.py [assets folder]   (default: the repository's assets/)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128


def hash2(x, y, seed):
    """A whole-number hash of a lattice point, 0 <= h < 1."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFF) / 65536.0


def value_noise(x, y, cell, seed):
    """Smooth noise that repeats every SIZE pixels (cell divides SIZE)."""
    n = SIZE // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return hash2(i % n, j % n, seed)

    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


def fbm(x, y, seed):
    return (value_noise(x, y, 32, seed) * 0.5 + value_noise(x, y, 16, seed + 1) * 0.3 +
            value_noise(x, y, 8, seed + 2) * 0.2)


def clamp(v):
    return max(0, min(255, int(round(v))))


def brick(x, y):
    rows, cols = 8, 4  # bricks 32 x 16 pixels
    bh, bw = SIZE // rows, SIZE // cols
    row = y // bh
    xx = (x + (bw // 2 if row % 2 else 0)) % SIZE
    col = xx // bw
    mortar = (y % bh) < 2 or (xx % bw) < 2
    if mortar:
        v = 150 + 30 * fbm(x, y, 7)
        return (v, v, v * 0.97)
    shade = 0.82 + 0.18 * hash2(col, row, 3)
    v = (185 + 60 * fbm(x, y, 11)) * shade
    return (v, v * 0.96, v * 0.92)


def cobble(x, y):
    # Rounded stones on a 16-pixel lattice, nudged by a hash: the darker the
    # nearer to the edge between two stones.
    cell = 16
    n = SIZE // cell
    best, second, stone = 1e9, 1e9, (0, 0)
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            i, j = x // cell + di, y // cell + dj
            px = i * cell + cell * (0.2 + 0.6 * hash2(i % n, j % n, 21))
            py = j * cell + cell * (0.2 + 0.6 * hash2(i % n, j % n, 22))
            d = math.hypot(x - px, y - py)
            if d < best:
                best, second, stone = d, best, (i % n, j % n)
            elif d < second:
                second = d
    edge = min(1.0, (second - best) / 4.0)
    v = (120 + 110 * edge) * (0.85 + 0.15 * hash2(stone[0], stone[1], 23)) + 20 * fbm(x, y, 24)
    return (v, v, v)


def blocks(x, y):
    # Large worn stone blocks, 64 x 32, with cracks from the noise.
    bw, bh = 64, 32
    row = y // bh
    xx = (x + (32 if row % 2 else 0)) % SIZE
    joint = (y % bh) < 2 or (xx % bw) < 2
    wear = fbm(x, y, 31)
    if joint:
        v = 110 + 20 * wear
    else:
        v = (170 + 70 * wear) * (0.85 + 0.15 * hash2(xx // bw, row, 32))
        if abs(value_noise(x, y, 16, 33) - 0.5) < 0.02:
            v *= 0.7  # a crack
    return (v, v * 0.98, v * 0.93)


def grass(x, y):
    blades = value_noise(x, y, 4, 41)
    v = 150 + 70 * fbm(x, y, 42) + 35 * (blades - 0.5)
    return (v * 0.9, v, v * 0.85)


def planks(x, y):
    pw = 16  # boards 16 wide, running along y
    board = x // pw
    seam = (x % pw) < 1 or ((y + int(hash2(board, 0, 51) * SIZE)) % SIZE) < 1
    grain = math.sin((x + 8 * fbm(x, y, 52)) * 1.3) * 0.5 + 0.5
    v = (175 + 45 * grain + 25 * fbm(x, y, 53)) * (0.85 + 0.15 * hash2(board, 1, 54))
    if seam:
        v *= 0.55
    return (v, v * 0.93, v * 0.85)


def plates(x, y):
    cell = 64
    edge = min(x % cell, y % cell, cell - 1 - x % cell, cell - 1 - y % cell)
    v = 190 + 30 * fbm(x, y, 61)
    if edge < 2:
        v = 120
    elif edge < 4:
        v = 225
    cx, cy = x % cell, y % cell
    for rx, ry in ((7, 7), (56, 7), (7, 56), (56, 56)):  # rivets
        if (cx - rx) ** 2 + (cy - ry) ** 2 < 5:
            v = 240 if (cx - rx) + (cy - ry) < 0 else 140
    return (v, v, v * 1.02)


def ice(x, y):
    # Frozen sheets: a soft cloudy body crossed by thin bright cracks.
    v = 190 + 40 * fbm(x, y, 71)
    for seed in (72, 73):
        if abs(value_noise(x, y, 32, seed) - 0.5) < 0.012:
            v = 250
    return (v * 0.92, v * 0.97, v)


def rust(x, y):
    # Corroded sheet metal: grey steel under blotches of rust, with a seam every 32 pixels.
    blotch = fbm(x, y, 81)
    v = 150 + 60 * fbm(x, y, 82)
    if blotch > 0.55:
        r, g, b = v * 1.15, v * 0.72, v * 0.5  # rust
    else:
        r, g, b = v, v, v * 1.03
    if y % 32 < 2:
        r, g, b = r * 0.6, g * 0.6, b * 0.6
    return (r, g, b)


def basalt(x, y):
    # Dark volcanic columns: hexagon-ish cells from a jittered lattice, their joints darker.
    cell = 32
    n = SIZE // cell
    best, second = 1e9, 1e9
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            i, j = x // cell + di, y // cell + dj
            px = i * cell + cell * (0.25 + 0.5 * hash2(i % n, j % n, 91)) + (cell / 2 if j % 2 else 0)
            py = j * cell + cell * (0.25 + 0.5 * hash2(i % n, j % n, 92))
            d = math.hypot(x - px if abs(x - px) < SIZE / 2 else SIZE - abs(x - px), y - py)
            if d < best:
                best, second = d, best
            elif d < second:
                second = d
    edge = min(1.0, (second - best) / 3.0)
    v = (90 + 90 * edge) + 30 * fbm(x, y, 93)
    return (v, v * 0.97, v * 0.95)


TEXTURES = {"brick": brick, "cobble": cobble, "blocks": blocks, "grass": grass, "planks": planks, "plates": plates,
            "ice": ice, "rust": rust, "basalt": basalt}


def write_png(path, pixel):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    out = os.path.join(assets, "textures")
    os.makedirs(out, exist_ok=True)
    for name, pixel in TEXTURES.items():
        write_png(os.path.join(out, name + ".png"), pixel)


if __name__ == "__main__":
    main()
