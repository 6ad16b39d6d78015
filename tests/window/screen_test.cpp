// The title screen in the window, pixel for pixel: at the default size, in
// windows of other shapes (the picture as large as fits, 4:3, so each PC
// pixel is 2.4 times as tall as wide, black bars around it) and full screen.
#include <gtest/gtest.h>

#include "support/screens.h"
#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

// Waits until the window is `width` x `height` and shows the title picture
// in `area` exactly.
void expectTitleIn(const xvfbtest::Game& game, int width, int height, const Area& area) {
    EXPECT_TRUE(xvfbtest::showsPictureOf(game, titleScreen(), width, height, area));
}

TEST(TitleScreen, DefaultWindowIs1280By960AndShowsThePicturePixelForPixel) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    EXPECT_EQ(xvfbtest::run({"xdotool", "getwindowname", std::to_string(game.window())}, server.display()).out,
              "AMORICOMPATIBILIMETRO\n");
    // Each PC pixel two window pixels wide and 4.8 tall: 2.4 times as tall.
    expectTitleIn(game, 1280, 960, {0, 0, 1280, 960});
}

TEST(TitleScreen, OtherWindowShapesKeepThePictureAt4To3BetweenBlackBars) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    struct Case {
        int width, height;
        Area area;  // worked by hand: as tall or as wide as the window, 4:3, centred
    };
    const Case cases[] = {
        {1500, 600, {350, 0, 800, 600}},   // bars left and right
        {640, 900, {0, 210, 640, 480}},    // bars above and below
        {1001, 700, {34, 0, 933, 700}},    // 933.3 wide: rounded
        {643, 480, {1, 0, 640, 480}},      // one spare column each side, one more on the right
        {320, 240, {0, 0, 320, 240}},      // smaller than the picture's own pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        game.resize(c.width, c.height);
        expectTitleIn(game, c.width, c.height, c.area);
        // Each PC pixel 2.4 times as tall as wide, to within a window pixel.
        const double pixelWidth = c.area.width / 640.0, pixelHeight = c.area.height / 200.0;
        EXPECT_NEAR(pixelHeight / pixelWidth, 2.4, 2.4 * 1.5 / c.area.width);
    }
}

TEST(TitleScreen, FullScreenFillsTheDesktopLetterboxed) {
    xvfbtest::Server server(1920, 1080);
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server, {"--window", "--fullscreen"});
    ASSERT_TRUE(game.waitForWindow());
    expectTitleIn(game, 1920, 1080, {240, 0, 1440, 1080});
}

TEST(TitleScreen, SmallDesktopGetsTheLargest4To3WindowThatFits) {
    xvfbtest::Server server(1024, 700);
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    // 700 / 3 = 233 units of 4 x 3 pixels.
    expectTitleIn(game, 932, 699, {0, 0, 932, 699});
}

}  // namespace
