// The window as xwd read it, and what the tests look for in it: where the
// picture must be (the largest 4:3 area, centred), whether every pixel is
// the picture's pixel scaled nearest-neighbour and every other one black,
// and the grid read back from the glyphs in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/grid.h"
#include "pixels/picture.h"

struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// A window dump as xwd writes it (24 or 32 bits a pixel, TrueColor).
std::optional<Capture> parseXwd(const std::string& bytes);

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture's place in a window: as wide or as tall as the window, 4:3
// (width rounded to the nearest pixel), centred (the spare pixel, if any,
// on the right or at the bottom).
Area pictureArea(int windowWidth, int windowHeight);

// Window pixels that differ from the picture scaled into `area` (output
// pixel (x, y) of the area shows picture pixel (x * 640 / w, y * 200 / h),
// rounded down), and pixels outside it that are not black.
struct Mismatch {
    long inside = 0, outside = 0;
    int firstX = -1, firstY = -1;
};
Mismatch compareWithPicture(const Capture& capture, const Picture& picture, const Area& area);

// The grid shown in `area`: each cell's glyph matched against the font and
// coloured by its lit pixels; nullopt when a cell matches no glyph or mixes
// colours.
std::optional<Grid> readGrid(const Capture& capture, const Area& area);
// The code readGrid reads back for a cell showing `code`: the lowest code
// drawn with the same glyph (32 for the blank ones).
int codeReadBack(int code);
// The codes of one row of a grid, as bytes (so plain ASCII text can be found).
std::string rowText(const Grid& grid, int row);
bool gridContains(const Grid& grid, const std::string& text);
int rowOf(const Grid& grid, const std::string& text);

// Writes the capture as a PNG of its PC colours (false when a pixel is not
// one of them, or the file cannot be written).
bool saveCapturePng(const Capture& capture, const std::string& path);
