// The picture tool, run as a program: a grid text file becomes the
// renderer's picture, a glyph becomes an icon, and bad input is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "console/grid_text.h"
#include "pixels/picture.h"
#include "png_reading.h"
#include "support/screens.h"

namespace {

const std::string kOut = AMORI_TEST_OUTPUT "/picture_tool_";

int run(const std::string& arguments) {
    const int status = std::system((std::string("'" AMORI_PICTURE_TOOL "' ") + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PictureTool, GridTextBecomesTheRenderersPicture) {
    const Grid grid = titleScreen();
    std::ofstream(kOut + "title.grid") << gridToText(grid);
    ASSERT_EQ(run("screen " + kOut + "title.grid " + kOut + "title.png 2"), 0);
    const RgbImage image = readPng(kOut + "title.png");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    ASSERT_EQ(image.width, 2 * kPictureWidth);
    ASSERT_EQ(image.height, 2 * kPictureHeight);
    auto picture = std::make_unique<Picture>();
    renderPicture(grid, *picture);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(image.at(x, y), kPcPalette[picture->at(x / 2, y / 2)]) << x << "," << y;
}

TEST(PictureTool, GlyphBecomesAnIcon) {
    ASSERT_EQ(run("glyph 3 12 16 " + kOut + "heart.png"), 0);
    const RgbImage image = readPng(kOut + "heart.png");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    const char* const heart[8] = {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(image.alphaAt(x, y) == 255 ? image.at(x, y) : 0u, heart[y / 2][x / 2] == '#' ? 0xFF5555u : 0u)
                << x << "," << y;
    EXPECT_EQ(image.alphaAt(0, 0), 0);
    // An icon of the largest size is compressed as made: 512 x 512 pixels
    // of two colours, 262 KB of palette numbers.
    ASSERT_EQ(run("glyph 3 4 512 " + kOut + "heart512.png"), 0);
    std::ifstream big(kOut + "heart512.png", std::ios::binary | std::ios::ate);
    EXPECT_LT(static_cast<long>(big.tellg()), 2048L);
    EXPECT_EQ(readPng(kOut + "heart512.png").width, 512);
}

TEST(PictureTool, RefusesBadInput) {
    std::ofstream(kOut + "short.grid") << "B24B24\n";
    EXPECT_EQ(run("screen " + kOut + "short.grid " + kOut + "short.png"), 1);
    EXPECT_EQ(run("screen " + kOut + "missing.grid " + kOut + "missing.png"), 1);
    EXPECT_EQ(run("glyph 3 12 20 " + kOut + "x.png"), 2);  // not a multiple of 8
    EXPECT_EQ(run("glyph 256 12 16 " + kOut + "x.png"), 2);
    EXPECT_EQ(run("glyph 3 0 16 " + kOut + "x.png"), 2);  // black on transparent black
    EXPECT_EQ(run("paint"), 2);
}
