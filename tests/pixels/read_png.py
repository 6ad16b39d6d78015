#!/usr/bin/env python3
"""Reads a PNG file and writes its pixels to stdout as a binary PPM (P6).

Checks every chunk's CRC-32 and, through zlib, the image data's Adler-32;
undoes all five row filters. Handles 8-bit RGB (colour type 2) and 8-bit
palette (colour type 3) images without interlacing, which is what the tests
read. Exits 1 with a message on anything else or on a damaged file.
"""

import struct
import sys
import zlib


def fail(message):
    sys.stderr.write(f"read_png: {message}\n")
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"bad CRC in {kind.decode()}")
        chunks.append((kind, body))
        pos += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        fail("IHDR must come first and IEND last")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if depth != 8 or colour not in (2, 3) or interlace:
        fail(f"unsupported: depth {depth}, colour type {colour}, interlace {interlace}")
    palette = b"".join(body for kind, body in chunks if kind == b"PLTE")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    step = 3 if colour == 2 else 1
    stride = width * step
    if len(raw) != height * (stride + 1):
        fail(f"image data is {len(raw)} bytes, not {height * (stride + 1)}")
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        if kind > 4:
            fail(f"row {y} has filter type {kind}")
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = row[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            row[i] = (row[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        previous = row
        if colour == 2:
            out += row
        else:
            for n in row:
                if 3 * n + 3 > len(palette):
                    fail(f"palette number {n} beyond the palette")
                out += palette[3 * n:3 * n + 3]
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(out))


if __name__ == "__main__":
    main(sys.argv[1])
