// Letterboxing and nearest-neighbour scaling of the picture.
#include "pixels/scale.h"

#include <algorithm>
#include <array>
#include <vector>

// An area without pixels gives the zero-sized default, which scaleLines ignores.
PictureArea letterbox(int areaWidth, int areaHeight) {
    PictureArea area;
    if (areaWidth <= 0 || areaHeight <= 0) return area;
    // Cross-multiplied to stay in whole numbers. For 1920 x 1080, 5760 >= 4320, so the height
    // limits: the picture is 1440 x 1080 at x = 240.
    if (static_cast<long>(areaWidth) * 3 >= static_cast<long>(areaHeight) * 4) {
        area.height = areaHeight;
        area.width = static_cast<int>((static_cast<long>(areaHeight) * 4 + 1) / 3);  // nearest
        area.width = std::min(area.width, areaWidth);
    } else {
        area.width = areaWidth;
        area.height = static_cast<int>((static_cast<long>(areaWidth) * 3 + 2) / 4);
        area.height = std::min(area.height, areaHeight);
    }
    area.x = (areaWidth - area.width) / 2;
    area.y = (areaHeight - area.height) / 2;
    return area;
}

int firstLineOf(int pictureRow, int height) {
    // The least y with y * 200 / height >= pictureRow.
    return static_cast<int>((static_cast<long>(pictureRow) * height + kPictureHeight - 1) / kPictureHeight);
}

// out is the start of the whole scaled buffer, not of the band; lines outside the band stay
// untouched.
void scaleLines(const Picture& picture, int width, int height, int firstLine, int endLine, std::uint32_t* out) {
    if (width <= 0 || height <= 0) return;
    std::array<std::uint32_t, 16> argb{};
    for (int i = 0; i < 16; ++i) argb[static_cast<std::size_t>(i)] = 0xFF000000u | kPcPalette[static_cast<std::size_t>(i)];
    std::vector<int> column(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        column[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long>(x) * kPictureWidth / width);
    int lastRow = -1;
    std::uint32_t* previous = nullptr;
    for (int y = firstLine; y < endLine; ++y) {
        std::uint32_t* line = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const int row = static_cast<int>(static_cast<long>(y) * kPictureHeight / height);
        // Rows never decrease with y, so comparing with the last one is enough. previous starts
        // null, so a band's first line comes from the picture, never from the line above it, which
        // may be stale.
        if (row == lastRow && previous) {
            std::copy(previous, previous + width, line);  // the same picture row again
        } else {
            const std::uint8_t* source = &picture.pixels[static_cast<std::size_t>(row * kPictureWidth)];
            for (int x = 0; x < width; ++x) line[x] = argb[source[column[static_cast<std::size_t>(x)]]];
        }
        lastRow = row;
        previous = line;
    }
}
