// The PC's picture of the grid: 640 x 200 pixels, each a palette number
// 0 to 15, every cell 8 x 8 pixels with its glyph in the cell's colour on
// black. Shared by the pixel displays (the window and the web page).
//
// Invariants: a Picture is a pure function of the grid it was last brought
// to; updatePicture repaints only what changed, and its result is always
// equal to renderPicture of the same grid.
#pragma once

#include <array>
#include <cstdint>

#include "console/grid.h"
#include "pixels/font8x8.h"
#include "pixels/palette.h"

constexpr int kCellPixels = 8;
constexpr int kPictureWidth = kColumns * kCellPixels;  // 640
constexpr int kPictureHeight = kRows * kCellPixels;    // 200

struct Picture {
    std::array<std::uint8_t, kPictureWidth * kPictureHeight> pixels{};  // row by row, top first

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kPictureWidth + x)]; }
};

// The whole picture of a grid.
void renderPicture(const Grid& grid, Picture& picture);

// Brings picture, which shows `shown`, to `wanted`, rows 1 to 24 having
// scrolled up by scrolledRows since; `shown` becomes `wanted`. The scroll
// is a hint: it moves pixel rows instead of drawing them, and a wrong or
// out-of-range hint costs time, never a wrong picture. Returns the grid
// rows (bit r-1 for row r) whose pixels changed, so a display can copy only
// those.
std::uint32_t updatePicture(Picture& picture, Grid& shown, const Grid& wanted, int scrolledRows);
