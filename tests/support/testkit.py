"""What the test scripts share: the skip that CTest counts as skipped, a
command run with a time bound, the patience of every wait, one PNG reader,
and the list of failures a script gathers before it reports them all.

The scripts import it with the support folder on their path:

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
    import testkit

Invariants: skip() exits 77, which every test that runs a script declares
as its SKIP_RETURN_CODE; read_png() checks every chunk's CRC-32 and, through
zlib, the image data's Adler-32, and undoes all five row filters, so a
damaged file fails rather than reading as some other picture. A wait that
polls for its condition is given patient(what a quiet machine needs): that
times AMORI_TEST_PATIENCE where it is a number from 1 up, else times 3, so
a loaded machine waits longer and a quiet one, whose conditions come at
once, finishes as fast; it never scales a bound on how long the game itself
may take.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

SKIP = 77


def skip(reason):
    """Ends the test as skipped, saying why."""
    print("SKIP: " + reason, flush=True)
    sys.exit(SKIP)


def patience():
    """The factor of every wait: AMORI_TEST_PATIENCE, or 3."""
    try:
        given = float(os.environ.get("AMORI_TEST_PATIENCE", ""))
    except ValueError:
        return 3.0
    return given if 1 <= given <= 1000 else 3.0


def patient(seconds):
    """A wait's limit on this machine, for a wait a quiet one ends within `seconds`."""
    return seconds * patience()


def need(name, package):
    """The full path of a tool, or a skip naming the Debian package that has it."""
    path = shutil.which(name)
    if not path:
        skip(f"{name} is not installed (Debian: {package})")
    return path


def run(command, timeout=60, check=True, **options):
    """The finished command with its output as text; with check, a command
    that fails or outlasts its time ends the test with what it printed."""
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **options)
    except subprocess.TimeoutExpired:
        if check:
            sys.exit(f"{' '.join(map(str, command))} still running after {timeout} s")
        raise
    if check and result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed with status {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return result


class PngError(ValueError):
    """The file is not a PNG this reader takes, or it is damaged."""


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Width, height and the pixels, row by row, as (r, g, b, a) tuples, of
    an 8-bit RGB, RGBA or palette PNG without interlacing."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError("no PNG signature")
    pos, chunks = 8, []
    while pos < len(data):
        if pos + 12 > len(data):
            raise PngError("a chunk cut short")
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise PngError(f"bad CRC in {kind.decode(errors='replace')}")
        chunks.append((kind, body))
        pos += 12 + length
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise PngError("IHDR must come first and IEND last")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    step = {2: 3, 3: 1, 6: 4}.get(colour)
    if depth != 8 or step is None or interlace:
        raise PngError(f"unsupported: depth {depth}, colour type {colour}, interlace {interlace}")
    palette = b"".join(body for kind, body in chunks if kind == b"PLTE")
    alpha = b"".join(body for kind, body in chunks if kind == b"tRNS")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * step
    if len(raw) != height * (stride + 1):
        raise PngError(f"image data is {len(raw)} bytes, not {height * (stride + 1)}")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        if kind > 4:
            raise PngError(f"row {y} has filter type {kind}")
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = row[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            row[i] = (row[i] + (0, a, b, (a + b) // 2, _paeth(a, b, c))[kind]) & 0xFF
        previous = row
        if colour == 2:
            rows.append([tuple(row[i:i + 3]) + (255,) for i in range(0, stride, 3)])
        elif colour == 6:
            rows.append([tuple(row[i:i + 4]) for i in range(0, stride, 4)])
        else:
            line = []
            for n in row:
                if 3 * n + 3 > len(palette):
                    raise PngError(f"palette number {n} beyond the palette")
                line.append(tuple(palette[3 * n:3 * n + 3]) + (alpha[n] if n < len(alpha) else 255,))
            rows.append(line)
    return width, height, rows


class Failures:
    """What a script found wrong, gathered so that one run reports all of it:
    check() notes a failed condition, finish() prints them and ends the test
    failed, or says that everything passed."""

    def __init__(self):
        self.found = []

    def add(self, text):
        self.found.append(text)

    def check(self, what, condition, detail=""):
        if not condition:
            self.add(f"{what}: {detail}" if detail else what)

    def finish(self, passed):
        if self.found:
            print("\n".join(self.found))
            sys.exit(f"{len(self.found)} failed")
        print(passed)
