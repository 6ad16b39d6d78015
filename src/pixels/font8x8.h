// The 8 x 8 glyph of every code page 437 code, as the PC's text mode drew it.
//
// Invariants: 256 glyphs, each 8 rows, top first; bit 7 of a row is its
// leftmost pixel. Codes 0, 32 and 255 are blank.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8;
