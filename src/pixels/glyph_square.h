// One code page 437 glyph as the renderer paints it in a cell of the
// screen, each pixel of the 8 x 8 cell grown to a square: what the
// program's icons are made of (the heart, code 3, in the game's red, 4).
//
// Invariants: size is a multiple of 8, so every pixel of the cell stays
// square; the result is size x size palette numbers, row by row, the
// cell's black 0.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> glyphSquare(int code, int colour, int size);
