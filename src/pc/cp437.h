// Code page 437 and Unicode: the glyph a terminal shows for each of the 256
// codes, and the code a typed Unicode character stands for.
//
// Invariants: every code has a glyph that is one printable character cell
// wide; codes 0, 32 and 255 show as a blank. Every glyph but the blank maps
// back to its own code, so a player can type any character the PC set has.
#pragma once

#include <cstdint>

// Never a control character or a wide one, whatever the code: a display
// may write it into one cell as it is.
char32_t cp437Glyph(std::uint8_t code);

// The code page 437 code of a typed character, or -1 when the set lacks it.
// Printable ASCII maps to itself, the no-break space to 255, the glyphs of
// codes 1 to 31 and 127 to those codes.
int cp437FromUnicode(char32_t ch);
