// Where the 640 x 200 picture goes in a window, and how it is scaled: the
// picture keeps the 4:3 shape of the monitor it was made for (each pixel
// 2.4 times as tall as it is wide), as large as the window allows, centred
// between black bars, every output pixel a copy of the one picture pixel
// it falls in (nearest neighbour), so the shade blocks keep their dither.
//
// Invariants: pure functions of their arguments. Output line y of a
// picture shown h lines tall shows picture row floor(y * 200 / h); column x
// of one w wide shows picture column floor(x * 640 / w).
#pragma once

#include <array>
#include <cstdint>

#include "display/picture.h"

struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest 4:3 area centred in a window of the given size in pixels.
PictureArea letterbox(int windowWidth, int windowHeight);

// The window size to start with on a desktop whose usable area is given:
// 1280 x 960 where it fits, else the largest 4:3 size that does.
void defaultWindowSize(int usableWidth, int usableHeight, int& width, int& height);

// The first output line that shows picture row `pictureRow` (0 to 200) in
// a picture shown `height` lines tall; row 200 gives `height`.
int firstLineOf(int pictureRow, int height);

// Fills output lines [firstLine, endLine) of a width x height copy of the
// picture (0xAARRGGBB, row by row) from the picture, scaled.
void scaleLines(const Picture& picture, int width, int height, int firstLine, int endLine, std::uint32_t* out);
