// The window's first size.
#include "window/window_layout.h"

#include <algorithm>

// Picks the opening size in whole units of 4 x 3 pixels, so rounding never bends the shape.
void defaultWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    if (usableWidth >= 1280 && usableHeight >= 960) {
        width = 1280;
        height = 960;
        return;
    }
    // 1024 x 700 gives unit 233, so 932 x 699; the floor of 1 keeps both sides positive.
    const int unit = std::max(1, std::min(usableWidth / 4, usableHeight / 3));
    width = unit * 4;
    height = unit * 3;
}
