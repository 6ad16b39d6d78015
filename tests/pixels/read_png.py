#!/usr/bin/env python3
"""Reads a PNG file and writes its pixels to stdout as a binary PPM (P6), for
the C++ tests, through the test scripts' one PNG reader. Exits 1 with a
message on a file that reader refuses or finds damaged.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import testkit  # noqa: E402


def main(path):
    try:
        width, height, rows = testkit.read_png(path)
    except testkit.PngError as e:
        sys.stderr.write(f"read_png: {e}\n")
        sys.exit(1)
    out = bytearray()
    for row in rows:
        for r, g, b, _ in row:
            out += bytes((r, g, b))
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(out))


if __name__ == "__main__":
    main(sys.argv[1])
