#!/usr/bin/env python3
"""Writes src/pixels/font8x8.cpp, the 8 x 8 glyph of every code page 437 code.

The glyphs come from the 8 x 8 VGA console font of Debian's console-setup
(Uni2-VGA8.psf.gz, a PSF1 font with a Unicode table; its console fonts are
public domain). Each code's glyph is found through the project's own code
page 437 chart, read from src/pc/cp437.cpp, so the chart has one source.

Where the font cannot give the PC's glyph, the glyph is drawn here, in the
font's style (two-pixel vertical strokes, the rightmost column and the
bottom row mostly free):
  - seven characters the font lacks (among them the right and left
    pointers: its own triangles are drawn as arrows);
  - characters the font gives another character's glyph: the up and down
    pointers (it shows its arrows), twelve Greek letters and signs (its
    Unicode table sends them to unrelated glyphs, such as pi to a triple
    bar), and the double-line box drawing (it shows the single-line pieces).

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
CHART = ROOT / "src/pc/cp437.cpp"
TABLE = ROOT / "src/pixels/font8x8.cpp"

# Codes shown as a plain blank whatever the chart says.
BLANK = (0, 32, 255)

# Not in the font at all.
MISSING = {
    16: (  # right pointer (the font's U+25B6 is its right arrow)
        "#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"),
    17: (  # left pointer (the font's U+25C0 is its left arrow)
        "......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.", "......#.", "........"),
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

# In the font's Unicode table, but with the glyph of another character
# (named after each): drawn here instead.
REDRAWN = {
    30: (  # up pointer (the font: its up arrow)
        "........", "........", "...##...", "..####..", ".######.", "########", "........", "........"),
    31: (  # down pointer (the font: its down arrow)
        "........", "........", "########", ".######.", "..####..", "...##...", "........", "........"),
    224: (  # alpha (the font: sharp s)
        "........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"),
    226: (  # capital gamma (the font: a box piece)
        "#######.", ".##...#.", ".##.....", ".##.....", ".##.....", ".##.....", "####....", "........"),
    227: (  # pi (the font: a triple bar)
        "........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"),
    228: (  # capital sigma (the font: a box piece; its sigma is under delta)
        "#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.", "#######.", "........"),
    229: (  # sigma (the font: less-than or equal)
        "........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"),
    231: (  # tau (the font: the top of an integral)
        "........", ".###.##.", "##.###..", "...##...", "...##...", "...##...", "...##...", "........"),
    232: (  # capital phi (the font: a box piece)
        "######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."),
    233: (  # capital theta (the font: a box piece)
        "..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"),
    234: (  # capital omega (the font: a box piece)
        "..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"),
    235: (  # delta (the font: capital sigma)
        "...###..", "..##....", "...##...", ".#####..", "##..##..", "##..##..", ".####...", "........"),
    237: (  # phi (the font: a division sign)
        ".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....", "##......"),
    238: (  # epsilon (the font: sigma)
        "..###...", ".##.....", "##......", "#####...", "##......", ".##.....", "..###...", "........"),
}

# Box drawing pieces as the lines they join: up, down, left, right, each
# 0 (none), 1 (single) or 2 (double). The single pieces come from the font
# (and check box() below); the double and mixed ones are drawn by box().
BOX_SINGLE = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1),
    194: (0, 1, 1, 1), 195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 217: (1, 0, 1, 0),
    218: (0, 1, 0, 1),
}
BOX_DOUBLE = {
    181: (1, 1, 2, 0), 182: (2, 2, 1, 0), 183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0),
    186: (2, 2, 0, 0), 187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    198: (1, 1, 0, 2), 199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2), 207: (1, 0, 2, 2),
    208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1), 211: (2, 0, 0, 1), 212: (1, 0, 0, 2),
    213: (0, 1, 0, 2), 214: (0, 2, 0, 1), 215: (2, 2, 1, 1), 216: (1, 1, 2, 2),
}

# The font's lines: a single vertical line is columns 3-4, a double one
# columns 2-3 and 5-6; a single horizontal line is row 4, a double one rows
# 2 and 4.
V_SINGLE, V_LEFT, V_RIGHT = (3, 4), (2, 3), (5, 6)
H_SINGLE, H_TOP, H_BOTTOM = 4, 2, 4


def box(up, down, left, right):
    """The glyph of a box drawing piece; at a joint, each stroke runs on to
    the line it meets, and where two double lines turn, the inner strokes
    stop at each other and the outer ones go round them."""
    pixels = set()

    def column(cols, first, last):
        pixels.update((x, y) for x in cols for y in range(first, last + 1))

    def row(y, first, last):
        pixels.update((x, y) for x in range(first, last + 1))

    vertical, horizontal = max(up, down), max(left, right)
    if vertical == 1:
        strokes = [V_SINGLE]
    elif vertical == 2:
        strokes = [V_LEFT, V_RIGHT]
    else:
        strokes = []
    lines = [H_SINGLE] if horizontal == 1 else [H_TOP, H_BOTTOM] if horizontal == 2 else []

    for cols in strokes:
        if not horizontal:
            column(cols, 0, 7)
            continue
        if up and down and (vertical == 1 or horizontal == 1):
            column(cols, 0, 7)  # a single stroke, or a double one under a single line, goes straight on
            continue
        if horizontal == 1:
            meets_up, meets_down = H_SINGLE, H_SINGLE
        elif vertical == 1:
            both = left and right
            meets_up = H_TOP if both else H_BOTTOM
            meets_down = H_BOTTOM if both else H_TOP
        else:
            turns = left if cols == V_LEFT else right  # this stroke turns into a line beside it
            meets_up = H_TOP if turns else H_BOTTOM
            meets_down = H_BOTTOM if turns else H_TOP
        if up:
            column(cols, 0, meets_up)
        if down:
            column(cols, meets_down, 7)

    for y in lines:
        if not vertical:
            row(y, 0, 7)
            continue
        if vertical == 1:
            near_left, near_right = V_SINGLE[1], V_SINGLE[0]
            if left:
                row(y, 0, 7 if right else near_left)
            if right:
                row(y, 0 if left else near_right, 7)
            continue
        if horizontal == 1:
            through = up and down and not (left and right)  # the double line goes on; stop at it
            if left:
                row(y, 0, 7 if right else V_LEFT[1] if through else V_RIGHT[1])
            if right:
                row(y, 0 if left else V_RIGHT[0] if through else V_LEFT[0], 7)
            continue
        turns = up if y == H_TOP else down  # this line turns into a stroke above or below it
        if left:
            row(y, 0, V_LEFT[1] if turns else V_RIGHT[1])
        if right:
            row(y, V_RIGHT[0] if turns else V_LEFT[0], 7)

    return bytes(sum(0x80 >> x for x in range(8) if (x, y) in pixels) for y in range(8))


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
    for code, arms in BOX_SINGLE.items():
        if box(*arms) != font.get(chart[code]):
            sys.exit(f"box() does not draw code {code} as the font does: fix box() first")
    table = []
    for code, char in enumerate(chart):
        name = f"U+{char:04X} {shown(char)}"
        if code in BLANK:
            table.append((bytes(8), "blank"))
        elif code in MISSING:
            table.append((bitmap(MISSING[code]), f"{name} drawn here: not in the font"))
        elif code in REDRAWN:
            table.append((bitmap(REDRAWN[code]), f"{name} drawn here: the font shows another character"))
        elif code in BOX_DOUBLE:
            table.append((box(*BOX_DOUBLE[code]), f"{name} drawn here: the font has single lines only"))
        elif char in font:
            table.append((font[char], name))
        else:
            sys.exit(f"code {code}: U+{char:04X} is not in the font and not drawn here")
    return table


HEADER = """\
// The 8 x 8 glyph of every code page 437 code, written by
// tools/make_font8x8.py; regenerate it with that script, never by hand.
//
// The glyphs are those of the 8 x 8 VGA console font of Debian's
// console-setup (Uni2-VGA8.psf.gz; its console fonts are public domain),
// each found through the code page 437 chart of cp437.cpp. Where the font
// lacks the PC's glyph, the script draws it in the same style, and says so
// below: codes 16, 17, 158, 169, 236, 239 and 240, which the font lacks;
// the up and down pointers and twelve Greek letters and signs, for which
// the font shows another character; and the double-line box drawing, which
// the font shows with single lines. Codes 0, 32 and 255 are blank.
//
// Each glyph is 8 rows, top first; bit 7 of a row is its leftmost pixel.
#include "pixels/font8x8.h"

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
