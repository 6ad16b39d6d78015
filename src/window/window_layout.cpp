// Letterboxing and nearest-neighbour scaling of the picture.
#include "window/window_layout.h"

#include <algorithm>
#include <vector>

PictureArea letterbox(int windowWidth, int windowHeight) {
    PictureArea area;
    if (windowWidth <= 0 || windowHeight <= 0) return area;
    if (static_cast<long>(windowWidth) * 3 >= static_cast<long>(windowHeight) * 4) {
        area.height = windowHeight;
        area.width = static_cast<int>((static_cast<long>(windowHeight) * 4 + 1) / 3);  // nearest
        area.width = std::min(area.width, windowWidth);
    } else {
        area.width = windowWidth;
        area.height = static_cast<int>((static_cast<long>(windowWidth) * 3 + 2) / 4);
        area.height = std::min(area.height, windowHeight);
    }
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

void defaultWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    if (usableWidth >= 1280 && usableHeight >= 960) {
        width = 1280;
        height = 960;
        return;
    }
    const int unit = std::max(1, std::min(usableWidth / 4, usableHeight / 3));
    width = unit * 4;
    height = unit * 3;
}

int firstLineOf(int pictureRow, int height) {
    // The least y with y * 200 / height >= pictureRow.
    return static_cast<int>((static_cast<long>(pictureRow) * height + kPictureHeight - 1) / kPictureHeight);
}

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
