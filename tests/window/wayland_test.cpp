// The window on a Wayland compositor (sway, headless), at output scales 1
// and 2, floating as on a stacking desktop and tiled: a native Wayland
// window even where DISPLAY names an X server too, with the menu entry's
// name as its app id; the picture exact at the output's device pixels in a
// screenshot (so at scale 2 a 1280 x 960 window shows a 2560 x 1920
// picture); full screen and back where it was; the picture following the
// size the compositor gives the window; the compositor's close
// ending the game with status 0, the compositor's end with "the display
// closed" and status 1. On weston's headless backend, which has no seat (no
// keyboard) and on which SDL 2.26's Wayland video would crash, the game
// takes the X server beside it, or says why it cannot play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "support/screens.h"
#include "window/walk_through.h"
#include "window/wayland_session.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kAppId = "invalid.amoricompatibilimetro.amoricompatibilimetro";
const std::string kCriteria = std::string("[app_id=\"^") + kAppId + "$\"]";

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

Capture crop(const Capture& c, const Rect& r) {
    Capture out;
    out.width = r.width;
    out.height = r.height;
    out.rgb.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out.rgb[static_cast<std::size_t>(y * r.width + x)] = c.at(r.x + x, r.y + y);
    return out;
}

// Waits until the output shows the grid's picture exactly in `where` (device
// pixels), as large as fits there, black around it. Saves that part of the
// last screenshot under AMORI_SHOTS, when set, as `name`.png.
::testing::AssertionResult showsPictureIn(const waylandtest::Sway& sway, const Grid& grid, const Rect& where,
                                          const std::string& name) {
    Picture picture;
    renderPicture(grid, picture);
    Mismatch last;
    std::optional<Capture> shot;
    const auto end = Clock::now() + 10s;
    bool shown = false;
    do {
        shot = sway.screenshot();
        if (shot && shot->width >= where.x + where.width && shot->height >= where.y + where.height) {
            last = compareWithPicture(crop(*shot, where), picture, pictureArea(where.width, where.height));
            shown = last.inside == 0 && last.outside == 0;
        }
        if (!shown) std::this_thread::sleep_for(100ms);
    } while (!shown && Clock::now() < end);
    if (const char* folder = std::getenv("AMORI_SHOTS");
        folder != nullptr && shot && shot->width >= where.x + where.width && shot->height >= where.y + where.height)
        saveCapturePng(crop(*shot, where), std::string(folder) + "/" + name + ".png");
    if (shown) return ::testing::AssertionSuccess();
    if (!shot) return ::testing::AssertionFailure() << "grim took no screenshot";
    return ::testing::AssertionFailure() << last.inside << " pixels differ inside the picture, " << last.outside
                                         << " outside, first at " << last.firstX << ", " << last.firstY;
}

std::optional<waylandtest::Sway::Window> waitForWindow(const waylandtest::Sway& sway, bool fullscreen) {
    const auto end = Clock::now() + 10s;
    do {
        if (auto w = sway.window(kAppId); w && w->fullscreen == fullscreen) return w;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

// Where a window is in device pixels.
Rect device(const waylandtest::Sway::Window& w, int scale) {
    return {w.x * scale, w.y * scale, w.width * scale, w.height * scale};
}

struct Desktop {
    const char* what;
    int width, height;  // the output's device pixels
    int scale;
    bool floating;
    Rect window;  // worked by hand, in logical units: 1280 x 960 centred where it fits, else the tile
};

const Desktop kDesktops[] = {
    {"floating at scale 1", 1920, 1080, 1, true, {320, 60, 1280, 960}},
    {"floating at scale 2", 3000, 2200, 2, true, {110, 70, 1280, 960}},
    {"tiled at scale 1", 1920, 1080, 1, false, {0, 0, 1920, 1080}},
    {"tiled at scale 2", 1920, 1080, 2, false, {0, 0, 960, 540}},
};

std::string shotName(const Desktop& d, const char* stage) {
    std::string name = std::string("wayland-") + d.what + "-" + stage;
    for (char& c : name)
        if (c == ' ') c = '-';
    return name;
}

TEST(Wayland, ANativeWindowExactAtDevicePixelsFullScreenAndBackThenClosed) {
    for (const Desktop& d : kDesktops) {
        SCOPED_TRACE(d.what);
        waylandtest::Sway sway(d.width, d.height, std::to_string(d.scale), d.floating);
        START_SWAY_OR_SKIP(sway);
        // An X server beside it, as a Wayland session has for XWayland: the
        // game must still take Wayland.
        std::optional<xvfbtest::Server> x;
        if (xvfbtest::haveTools()) x.emplace(640, 480);
        waylandtest::Game game(sway, {"--window"}, x && x->ok() ? x->display() : "");
        const std::optional<waylandtest::Sway::Window> w = waitForWindow(sway, false);
        ASSERT_TRUE(w.has_value()) << "no window: " << game.errors();
        EXPECT_EQ(w->shell, "xdg_shell");
        EXPECT_EQ(w->x, d.window.x);
        EXPECT_EQ(w->y, d.window.y);
        EXPECT_EQ(w->width, d.window.width);
        EXPECT_EQ(w->height, d.window.height);
        const Grid title = titleScreen();
        EXPECT_TRUE(showsPictureIn(sway, title, device(*w, d.scale), shotName(d, "window")));

        ASSERT_EQ(sway.message({kCriteria + " fullscreen enable"}).status, 0);
        ASSERT_TRUE(waitForWindow(sway, true).has_value());
        EXPECT_TRUE(showsPictureIn(sway, title, {0, 0, d.width, d.height}, shotName(d, "full-screen")));

        ASSERT_EQ(sway.message({kCriteria + " fullscreen disable"}).status, 0);
        const std::optional<waylandtest::Sway::Window> back = waitForWindow(sway, false);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->x, d.window.x);
        EXPECT_EQ(back->y, d.window.y);
        EXPECT_EQ(back->width, d.window.width);
        EXPECT_EQ(back->height, d.window.height);
        EXPECT_TRUE(showsPictureIn(sway, title, device(*back, d.scale), shotName(d, "back")));

        if (d.floating) {
            // The compositor gives the window another size: the picture
            // follows it, as large as fits, at device pixels.
            ASSERT_EQ(sway.message({kCriteria + " resize set width 900 px height 700 px"}).status, 0);
            std::optional<waylandtest::Sway::Window> resized;
            const auto end = Clock::now() + 10s;
            do {
                resized = sway.window(kAppId);
                if (resized && resized->width == 900 && resized->height == 700) break;
                std::this_thread::sleep_for(50ms);
            } while (Clock::now() < end);
            ASSERT_TRUE(resized.has_value());
            EXPECT_EQ(resized->width, 900);
            EXPECT_EQ(resized->height, 700);
            EXPECT_TRUE(showsPictureIn(sway, title, device(*resized, d.scale), shotName(d, "resized")));
        }

        ASSERT_EQ(sway.message({kCriteria + " kill"}).status, 0);
        EXPECT_EQ(game.waitExit(), 0) << game.errors();
    }
}

TEST(Wayland, StartedFullScreenTheWindowComesBackAtItsOwnSizeCentred) {
    const Desktop& d = kDesktops[1];
    waylandtest::Sway sway(d.width, d.height, std::to_string(d.scale), d.floating);
    START_SWAY_OR_SKIP(sway);
    waylandtest::Game game(sway, {"--window", "--fullscreen"});
    ASSERT_TRUE(waitForWindow(sway, true).has_value()) << game.errors();
    const Grid title = titleScreen();
    EXPECT_TRUE(showsPictureIn(sway, title, {0, 0, d.width, d.height}, "wayland-started-full-screen"));
    ASSERT_EQ(sway.message({kCriteria + " fullscreen disable"}).status, 0);
    const std::optional<waylandtest::Sway::Window> back = waitForWindow(sway, false);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, d.window.width);
    EXPECT_EQ(back->height, d.window.height);
    EXPECT_EQ(back->x, d.window.x);
    EXPECT_EQ(back->y, d.window.y);
    EXPECT_TRUE(showsPictureIn(sway, title, device(*back, d.scale), "wayland-started-full-screen-back"));
}

TEST(Wayland, TheCompositorGoneEndsTheGameWithTheDisplayClosed) {
    const Desktop& d = kDesktops[3];
    waylandtest::Sway sway(d.width, d.height, std::to_string(d.scale), d.floating);
    START_SWAY_OR_SKIP(sway);
    waylandtest::Game game(sway);
    ASSERT_TRUE(waitForWindow(sway, false).has_value()) << game.errors();
    ASSERT_TRUE(showsPictureIn(sway, titleScreen(), {0, 0, d.width, d.height}, "wayland-before-the-end"));
    sway.kill();
    EXPECT_EQ(game.waitExit(), 1);
    EXPECT_EQ(game.errors(), "amoricompatibilimetro: the display closed\n");
}

TEST(Wayland, F11SwitchesToFullScreenAndBackAndADigitReachesTheGame) {
    const Desktop& d = kDesktops[1];
    waylandtest::Sway sway(d.width, d.height, std::to_string(d.scale), d.floating);
    START_SWAY_OR_SKIP(sway);
    waylandtest::Keyboard keyboard(sway);
    if (!keyboard.ok()) GTEST_SKIP() << "no keyboard of the tests' own on sway (wayland-scanner or xkbcommon missing)";
    constexpr unsigned kDigitOne = 2, kF11 = 87;  // Linux's key codes
    waylandtest::Game game(sway);
    ASSERT_TRUE(waitForWindow(sway, false).has_value()) << game.errors();
    const Grid title = titleScreen();
    const Rect window{2 * d.window.x, 2 * d.window.y, 2 * d.window.width, 2 * d.window.height};
    ASSERT_TRUE(showsPictureIn(sway, title, window, "wayland-keys-window"));
    keyboard.press(kF11);
    ASSERT_TRUE(waitForWindow(sway, true).has_value()) << "F11 gave no full screen";
    EXPECT_TRUE(showsPictureIn(sway, title, {0, 0, d.width, d.height}, "wayland-keys-full-screen"));
    keyboard.press(kF11);
    const std::optional<waylandtest::Sway::Window> back = waitForWindow(sway, false);
    ASSERT_TRUE(back.has_value()) << "F11 again did not leave full screen";
    EXPECT_EQ(back->width, d.window.width);
    EXPECT_EQ(back->height, d.window.height);
    EXPECT_TRUE(showsPictureIn(sway, title, device(*back, d.scale), "wayland-keys-back"));
    // A digit reaches the game as on X11: the count taken, the next screen.
    keyboard.press(kDigitOne);
    EXPECT_TRUE(showsPictureIn(sway, xvfbtest::gameScreenAfter(xvfbtest::Stage::Title, "1"), device(*back, d.scale),
                               "wayland-keys-after-1"));
    ASSERT_EQ(sway.message({kCriteria + " kill"}).status, 0);
    EXPECT_EQ(game.waitExit(), 0) << game.errors();
}

// Where SDL finds no OpenGL ES (here: no EGL vendor library), Wayland has
// no window the game can draw in: X11 where DISPLAY names a server, else
// the reason.
TEST(Wayland, WithoutOpenGlTheGameTakesX11OrSaysWhy) {
    const Desktop& d = kDesktops[0];
    waylandtest::Sway sway(d.width, d.height, std::to_string(d.scale), d.floating);
    START_SWAY_OR_SKIP(sway);
    const std::vector<std::string> noGl{"__EGL_VENDOR_LIBRARY_DIRS=/nonexistent"};
    {
        SCOPED_TRACE("no X server");
        waylandtest::Game game(sway, {"--window"}, "", noGl);
        EXPECT_EQ(game.waitExit(), 1);
        EXPECT_EQ(game.errors().rfind("amoricompatibilimetro: the game's window cannot be opened (", 0), 0u)
            << game.errors();
    }
    if (!xvfbtest::haveTools()) GTEST_SKIP() << "Xvfb, xdotool, xwd, xprop or xwininfo is not installed";
    SCOPED_TRACE("an X server beside it");
    xvfbtest::Server x;
    ASSERT_TRUE(x.ok()) << x.problem();
    waylandtest::Game game(sway, {"--window"}, x.display(), noGl);
    bool shown = false;
    const auto end = Clock::now() + 10s;
    while (!shown && Clock::now() < end) {
        shown = xvfbtest::run({"xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"}, x.display())
                    .status == 0;
        if (!shown) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(shown) << game.errors();
    EXPECT_FALSE(sway.window(kAppId).has_value());
}

TEST(Weston, HeadlessWithoutAKeyboardTheGameTakesX11OrSaysWhy) {
    waylandtest::Weston weston(1920, 1080, 2);
    START_WESTON_OR_SKIP(weston);
    {
        SCOPED_TRACE("no X server");
        waylandtest::Game game(weston);
        EXPECT_EQ(game.waitExit(), 1);
        EXPECT_EQ(game.errors(), "amoricompatibilimetro: the Wayland compositor " + weston.socket() +
                                     " has no keyboard to play with (no seat)\n");
    }
    if (!xvfbtest::haveTools()) GTEST_SKIP() << "Xvfb, xdotool, xwd, xprop or xwininfo is not installed";
    SCOPED_TRACE("an X server beside it");
    xvfbtest::Server x;
    ASSERT_TRUE(x.ok()) << x.problem();
    waylandtest::Game game(weston, {"--window"}, x.display());
    bool shown = false;
    const auto end = Clock::now() + 10s;
    while (!shown && Clock::now() < end) {
        shown = xvfbtest::run({"xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"}, x.display())
                    .status == 0;
        if (!shown) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(shown) << game.errors();
}

}  // namespace
