// The PC colours, walked whole against the standard values.
#include <gtest/gtest.h>

#include "pixels/picture.h"

TEST(Palette, IsThePcTextColours) {
    const std::uint32_t expected[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,  // black .. light grey
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,  // dark grey .. white
    };
    ASSERT_EQ(kPcPalette.size(), 16u);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(kPcPalette[static_cast<std::size_t>(n)], expected[n]) << "colour " << n;
}
