// The 640 x 200 picture scaled to a screen area: the picture keeps the 4:3
// shape of the monitor it was made for (each pixel 2.4 times as tall as it
// is wide), as large as the area allows, centred between black bars, every
// output pixel a copy of the one picture pixel it falls in (nearest
// neighbour), so the shade blocks keep their dither. The window and the web
// page scale with these same functions, so both show the same pixels at the
// same size.
//
// Invariants: pure functions of their arguments. Output line y of a
// picture shown h lines tall shows picture row floor(y * 200 / h); column x
// of one w wide shows picture column floor(x * 640 / w).
#pragma once

#include <cstdint>

#include "pixels/picture.h"

struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest 4:3 area centred in an area of the given size in pixels.
PictureArea letterbox(int areaWidth, int areaHeight);

// The first output line that shows picture row `pictureRow` (0 to 200) in
// a picture shown `height` lines tall; row 200 gives `height`.
int firstLineOf(int pictureRow, int height);

// Fills output lines [firstLine, endLine) of a width x height copy of the
// picture (0xAARRGGBB, row by row) from the picture, scaled.
void scaleLines(const Picture& picture, int width, int height, int firstLine, int endLine, std::uint32_t* out);
