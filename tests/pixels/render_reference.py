#!/usr/bin/env python3
"""Draws a grid text file (console/grid_text.h) as a 640 x 200 palette PNG,
apart from the program's renderer: the glyphs come from the console font
through tools/make_font8x8.py, the colours from the table below, the file
from Python's zlib. The reference pictures of the renderer tests were made
with it, from the grid text the tests leave when a picture differs:

    tests/pixels/render_reference.py build/tests/title_actual.grid \
        tests/pixels/reference/title.png
"""

import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import make_font8x8  # noqa: E402

PALETTE = (0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main(grid_path, png_path):
    font = make_font8x8.build(make_font8x8.read_chart(make_font8x8.CHART), make_font8x8.read_psf1(make_font8x8.FONT))
    lines = pathlib.Path(grid_path).read_text().splitlines()
    if len(lines) != 25 or any(len(line) != 240 for line in lines):
        sys.exit(f"{grid_path}: not 25 lines of 80 cells")
    pixels = [bytearray(640) for _ in range(200)]
    for row, line in enumerate(lines):
        for column in range(80):
            code, colour = int(line[3 * column:3 * column + 2], 16), int(line[3 * column + 2], 16)
            glyph = font[code][0]
            for y in range(8):
                for x in range(8):
                    if glyph[y] >> (7 - x) & 1:
                        pixels[row * 8 + y][column * 8 + x] = colour
    raw = b"".join(b"\0" + bytes(line) for line in pixels)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 200, 8, 3, 0, 0, 0)) +
           chunk(b"PLTE", b"".join(struct.pack(">I", rgb)[1:] for rgb in PALETTE)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    pathlib.Path(png_path).write_bytes(png)


if __name__ == "__main__":
    main(*sys.argv[1:3])
