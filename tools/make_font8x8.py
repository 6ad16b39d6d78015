#!/usr/bin/env python3
"""Writes src/display/font8x8.cpp, the 8 x 8 glyph of every code page 437 code.

The glyphs come from the 8 x 8 VGA console font of Debian's console-setup
(Uni2-VGA8.psf.gz, a PSF1 font with a Unicode table; its console fonts are
public domain). Each code's glyph is found through the project's own code
page 437 chart, read from src/display/cp437.cpp, so the chart has one source.
The font lacks five of the characters; those are drawn here by hand.

    tools/make_font8x8.py            rewrite the table
    tools/make_font8x8.py --check    exit 1 when the table differs from what
                                     the font and the chart give, 77 when
                                     the font file is missing

Python 3 standard library only.
"""

import argparse
import gzip
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = pathlib.Path("/usr/share/consolefonts/Uni2-VGA8.psf.gz")
CHART = ROOT / "src/display/cp437.cpp"
TABLE = ROOT / "src/display/font8x8.cpp"

# Codes shown as a plain blank whatever the chart says.
BLANK = (0, 32, 255)

# The chart's black and white pointers (U+25BA, U+25C4) are not in the font;
# its solid triangles pointing the same ways are.
STAND_INS = {16: 0x25B6, 17: 0x25C0}

# Drawn by hand, because the font lacks them: two-pixel vertical strokes,
# the rightmost column and the bottom row left free, as in the font.
HAND_DRAWN = {
    158: (  # peseta sign, a P with a small t beside it
        "####....",
        "##.##...",
        "##.##.#.",
        "####.###",
        "##....#.",
        "##....#.",
        "##.....#",
        "........",
    ),
    169: (  # reversed not sign, the font's not sign mirrored
        "........",
        "........",
        "........",
        "#######.",
        "##......",
        "##......",
        "........",
        "........",
    ),
    236: (  # infinity
        "........",
        "........",
        ".##.##..",
        "##.#.##.",
        "##.#.##.",
        ".##.##..",
        "........",
        "........",
    ),
    239: (  # intersection
        "........",
        "..####..",
        ".##..##.",
        ".##..##.",
        ".##..##.",
        ".##..##.",
        ".##..##.",
        "........",
    ),
    240: (  # identical to, three bars like the font's equals sign
        "........",
        ".######.",
        "........",
        ".######.",
        "........",
        ".######.",
        "........",
        "........",
    ),
}


def read_chart(path):
    """The 256 characters of the chart in cp437.cpp, in code order."""
    source = path.read_text(encoding="utf-8")
    body = re.search(r"kGlyphs\s*=\s*\{(.*?)\};", source, re.S)
    if not body:
        sys.exit(f"{path}: no kGlyphs table")
    chars = []
    for literal in re.findall(r"U'(\\u[0-9A-Fa-f]{4}|\\.|[^\\'])'", body.group(1)):
        if literal.startswith("\\u"):
            chars.append(int(literal[2:], 16))
        elif literal.startswith("\\"):
            chars.append(ord(literal[1]))
        else:
            chars.append(ord(literal))
    if len(chars) != 256:
        sys.exit(f"{path}: kGlyphs has {len(chars)} entries, not 256")
    return chars


def read_psf1(path):
    """The glyphs of a PSF1 font with a Unicode table, by character."""
    data = gzip.decompress(path.read_bytes())
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 8 or not mode & 0x02:
        sys.exit(f"{path}: not an 8-pixel font with a Unicode table")
    count = 512 if mode & 0x01 else 256
    glyphs = [data[4 + i * 8:12 + i * 8] for i in range(count)]
    by_char = {}
    pos = 4 + count * 8
    for index in range(count):
        in_sequence = False  # after 0xFFFE come multi-character sequences, not used here
        while True:
            (unit,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if unit == 0xFFFF:
                break
            if unit == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                by_char.setdefault(unit, glyphs[index])
    return by_char


def bitmap(art):
    return bytes(int(row.replace(".", "0").replace("#", "1"), 2) for row in art)


def shown(char):
    """A character for a comment: a backslash at the end of a line would
    join the next line to the comment."""
    return "backslash" if char == 0x5C else chr(char)


def build(chart, font):
    """The 256 glyphs and a note for each: where it came from."""
    table = []
    for code, char in enumerate(chart):
        if code in BLANK:
            table.append((bytes(8), "blank"))
        elif code in HAND_DRAWN:
            table.append((bitmap(HAND_DRAWN[code]), f"U+{char:04X} {shown(char)} drawn by hand"))
        elif code in STAND_INS:
            table.append((font[STAND_INS[code]], f"U+{STAND_INS[code]:04X} {shown(STAND_INS[code])} for U+{char:04X}"))
        elif char in font:
            table.append((font[char], f"U+{char:04X} {shown(char)}"))
        else:
            sys.exit(f"code {code}: U+{char:04X} is not in the font and not drawn by hand")
    return table


HEADER = """\
// The 8 x 8 glyph of every code page 437 code, written by
// tools/make_font8x8.py; regenerate it with that script, never by hand.
//
// The glyphs are those of the 8 x 8 VGA console font of Debian's
// console-setup (Uni2-VGA8.psf.gz; its console fonts are public domain),
// each found through the code page 437 chart of cp437.cpp. Codes 16 and 17
// use the font's solid triangles; codes 158, 169, 236, 239 and 240, which
// the font lacks, were drawn by hand in the same style (marked below);
// codes 0, 32 and 255 are blank.
//
// Each glyph is 8 rows, top first; bit 7 of a row is its leftmost pixel.
#include "display/picture.h"

const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8 = {{
"""


def render(table):
    lines = [HEADER]
    for code, (glyph, note) in enumerate(table):
        values = ", ".join(f"0x{b:02X}" for b in glyph)
        lines.append(f"    {{{values}}},  // {code:3d} {note}\n")
    lines.append("}};\n")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--font", type=pathlib.Path, default=FONT)
    parser.add_argument("--chart", type=pathlib.Path, default=CHART)
    parser.add_argument("--table", type=pathlib.Path, default=TABLE)
    args = parser.parse_args()

    if args.check and not args.font.exists():
        print(f"skipped: {args.font} is missing (Debian package console-setup-linux)")
        return 77
    text = render(build(read_chart(args.chart), read_psf1(args.font)))
    if args.check:
        if args.table.read_text(encoding="utf-8") != text:
            print(f"{args.table} differs from what {args.font} gives; run {sys.argv[0]}")
            return 1
        print(f"{args.table} matches {args.font}")
        return 0
    args.table.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
