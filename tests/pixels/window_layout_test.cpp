// The window's first and smallest sizes, worked by hand: 1280 x 960 at
// 96 dpi and as many times larger as the dpi is above it, else the largest
// 4:3 size in whole units of 4 x 3 pixels that fits the room left; the
// smallest 640 x 480 unless the first size is smaller still.
#include <gtest/gtest.h>

#include "pixels/window_layout.h"

namespace {

TEST(WindowLayout, FirstSizeFollowsTheDpiAndFitsTheRoom) {
    struct Case {
        int roomWidth, roomHeight;
        double dpi;
        int width, height;
    };
    const Case cases[] = {
        {1920, 1080, 96, 1280, 960},
        {1920, 1080, 0, 1280, 960},     // no dpi known
        {1920, 1080, 72, 1280, 960},    // never smaller than at 96
        {3840, 2160, 192, 2560, 1920},
        {3840, 2160, 144, 1920, 1440},
        {3840, 2160, 120, 1600, 1200},
        {2560, 1440, 192, 1920, 1440},  // 2560 x 1920 is too tall: 480 units
        {798, 575, 96, 764, 573},       // 800 x 600 less openbox's frame: 191 units
        {638, 455, 96, 604, 453},       // 640 x 480 less the frame
        {1022, 743, 96, 988, 741},      // 1024 x 768 less the frame
        {3, 2, 96, 4, 3},               // no room at all: one unit
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        defaultWindowSize(c.roomWidth, c.roomHeight, c.dpi, width, height);
        EXPECT_EQ(width, c.width) << c.roomWidth << " x " << c.roomHeight << " at " << c.dpi << " dpi";
        EXPECT_EQ(height, c.height) << c.roomWidth << " x " << c.roomHeight << " at " << c.dpi << " dpi";
    }
}

TEST(WindowLayout, SmallestSizeIsOnePixelPerPcPixelAcrossOrTheFirstSize) {
    struct Case {
        int firstWidth, firstHeight, width, height;
    };
    const Case cases[] = {{1280, 960, 640, 480}, {640, 480, 640, 480}, {604, 453, 604, 453}, {2560, 1920, 640, 480}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        minimumWindowSize(c.firstWidth, c.firstHeight, width, height);
        EXPECT_EQ(width, c.width) << c.firstWidth;
        EXPECT_EQ(height, c.height) << c.firstWidth;
    }
}

}  // namespace
