// A pixel display's window: its first and smallest sizes, for the Linux
// window and the Windows one alike.
#include "pixels/window_layout.h"

#include <algorithm>
#include <cmath>

void defaultWindowSize(int roomWidth, int roomHeight, double dpi, int& width, int& height) {
    // In units of 4 x 3 pixels: 320 at 96 dpi.
    const double scale = dpi > 96.0 ? dpi / 96.0 : 1.0;
    const int wanted = static_cast<int>(std::lround(320.0 * scale));
    const int unit = std::max(1, std::min({wanted, roomWidth / 4, roomHeight / 3}));
    width = unit * 4;
    height = unit * 3;
}

void minimumWindowSize(int defaultWidth, int defaultHeight, int& width, int& height) {
    width = std::min(640, defaultWidth);
    height = std::min(480, defaultHeight);
}
