// The window as a desktop expects it: the heart as its icon, the menu
// entry's name as its class, the launcher told when the start is over
// (X11's startup notification), no pointer over the picture, F11 and Alt+Enter
// for full screen and back with the picture exact, a first size that fits
// the desktop's usable area with the window manager's frame and follows the
// desktop's dpi, and a smallest size that keeps every PC pixel at least one
// window pixel wide.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <sstream>

#include "support/patience.h"
#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using patience::patient;

// The grid's picture in a window of that size, as large as fits.
::testing::AssertionResult showsPictureAt(const xvfbtest::Game& game, const Grid& grid, int width, int height) {
    return xvfbtest::showsPictureOf(game, grid, width, height, pictureArea(width, height));
}

TEST(Desktop, TheWindowsIconIsTheHeartInRed) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    // Every value of the property, in decimal: width, height, then ARGB
    // pixels row by row.
    const xvfbtest::RunResult r = xvfbtest::run(
        {"xprop", "-id", std::to_string(game.window()), "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"},
        server.display());
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.out.find('='), std::string::npos) << "no icon: " << r.out;
    std::istringstream values(r.out.substr(r.out.find('=') + 1));
    std::vector<unsigned long> icon;
    for (std::string v; std::getline(values, v, ',');) icon.push_back(std::stoul(v));
    ASSERT_GE(icon.size(), 2u);
    ASSERT_EQ(icon[0], 64u);
    ASSERT_EQ(icon[1], 64u);
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    // The PC's heart, code 3 (bit 7 the leftmost pixel), each of its pixels
    // 8 x 8 icon pixels, in the PC's red on clear.
    const unsigned heart[8] = {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00};
    long wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool lit = (heart[y / 8] >> (7 - x / 8)) & 1;
            if (icon[2 + static_cast<std::size_t>(y * 64 + x)] != (lit ? 0xFFAA0000ul : 0ul)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Desktop, TheWindowsClassIsTheMenuEntrysName) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    // Even where the environment names another class, as a launcher that
    // is itself an SDL program may leave it.
    xvfbtest::Game game(server, {"--window"}, {"SDL_VIDEO_X11_WMCLASS=launcher"});
    ASSERT_TRUE(game.waitForWindow());
    const xvfbtest::RunResult r = xvfbtest::run({"xprop", "-id", std::to_string(game.window()), "WM_CLASS"},
                                                server.display());
    ASSERT_EQ(r.status, 0);
    // Instance and class alike: the desktop entry's file name without .desktop.
    EXPECT_EQ(r.out, "WM_CLASS(STRING) = \"invalid.amoricompatibilimetro.amoricompatibilimetro\", "
                     "\"invalid.amoricompatibilimetro.amoricompatibilimetro\"\n");
}

// The startup messages broadcast on the root window (each put together from
// its 20-byte pieces) until `enough` of them came or the time is up.
std::vector<std::string> startupMessages(Display* x, std::size_t enough, std::chrono::milliseconds limit) {
    const Atom begin = XInternAtom(x, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(x, "_NET_STARTUP_INFO", False);
    std::vector<std::string> messages;
    std::string partial;
    const auto end = xvfbtest::Clock::now() + limit;
    while (messages.size() < enough && xvfbtest::Clock::now() < end) {
        if (XPending(x) == 0) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        XEvent event;
        XNextEvent(x, &event);
        if (event.type != ClientMessage || event.xclient.format != 8) continue;
        if (event.xclient.message_type == begin) partial.clear();
        else if (event.xclient.message_type != more) continue;
        for (int i = 0; i < 20; ++i) {
            const char c = event.xclient.data.b[i];
            if (c == '\0') {
                messages.push_back(partial);
                partial.clear();
                break;
            }
            partial += c;
        }
    }
    return messages;
}

TEST(Desktop, TheWindowTellsTheLauncherThatTheStartIsOver) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    XSelectInput(x, DefaultRootWindow(x), PropertyChangeMask);
    XSync(x, False);
    // An id with a space and quotes, which the message must quote.
    const std::string id = "amori \"launch\" 1_TIME42";
    xvfbtest::Game game(server, {"--window"}, {"DESKTOP_STARTUP_ID=" + id});
    ASSERT_TRUE(game.waitForWindow());
    const std::vector<std::string> messages = startupMessages(x, 1, 5000ms);
    XCloseDisplay(x);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "remove: ID=\"amori \\\"launch\\\" 1_TIME42\"");
    const xvfbtest::RunResult r = xvfbtest::run(
        {"xprop", "-id", std::to_string(game.window()), "_NET_STARTUP_ID"}, server.display());
    EXPECT_EQ(r.out, "_NET_STARTUP_ID(UTF8_STRING) = \"amori \\\"launch\\\" 1_TIME42\"\n");
}

TEST(Desktop, WithoutALauncherNoStartupMessage) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    XSelectInput(x, DefaultRootWindow(x), PropertyChangeMask);
    XSync(x, False);
    xvfbtest::Game game(server, {"--window"});
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    EXPECT_TRUE(startupMessages(x, 1, 500ms).empty());
    XCloseDisplay(x);
}

// The cursor the X server shows where the pointer is: true when every
// pixel of it is clear.
std::optional<bool> pointerInvisible(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    std::optional<bool> invisible;
    if (XFixesCursorImage* image = XFixesGetCursorImage(x)) {
        bool clear = true;
        for (int i = 0; i < image->width * image->height; ++i)
            if ((image->pixels[i] >> 24) != 0) clear = false;
        invisible = clear;
        XFree(image);
    }
    XCloseDisplay(x);
    return invisible;
}

bool waitForPointer(const std::string& display, bool invisible, std::chrono::milliseconds limit) {
    const auto end = xvfbtest::Clock::now() + patient(limit);
    do {
        if (pointerInvisible(display) == invisible) return true;
        std::this_thread::sleep_for(50ms);
    } while (xvfbtest::Clock::now() < end);
    return false;
}

TEST(Desktop, NoPointerOverThePicture) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    {
        SCOPED_TRACE("in a window: shown while it moves, hidden a moment after");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        ASSERT_TRUE(pointerInvisible(server.display()).has_value()) << "the X server has no XFixes";
        xvfbtest::run({"xdotool", "mousemove", "--window", std::to_string(game.window()), "300", "300"},
                      server.display());
        ASSERT_TRUE(waitForPointer(server.display(), false, 1000ms));
        const auto moved = xvfbtest::Clock::now();
        ASSERT_TRUE(waitForPointer(server.display(), true, 4000ms));
        EXPECT_GT(xvfbtest::Clock::now() - moved, 1000ms);  // a moment, not at once
        xvfbtest::run({"xdotool", "mousemove", "--window", std::to_string(game.window()), "310", "310"},
                      server.display());
        EXPECT_TRUE(waitForPointer(server.display(), false, 1000ms));
    }
    {
        SCOPED_TRACE("full screen: hidden, moving or not");
        xvfbtest::Game game(server, {"--window", "--fullscreen"});
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        xvfbtest::run({"xdotool", "mousemove", "--window", std::to_string(game.window()), "500", "500"},
                      server.display());
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(pointerInvisible(server.display()), std::optional<bool>(true));
    }
}

TEST(Desktop, F11AndAltEnterToggleFullScreenAndNeverReachTheGame) {
    xvfbtest::Server server(1600, 1200);
    START_SERVER_OR_SKIP(server);
    xvfbtest::WindowManager manager(server);
    START_WINDOW_MANAGER_OR_SKIP(manager);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    // Name entry adds every key it gets to the name: the screen stays the
    // game's own only if the keys never got there.
    ASSERT_NO_FATAL_FAILURE(xvfbtest::walkTo(game, xvfbtest::Stage::MenNames));
    const Grid names = xvfbtest::gameScreen(xvfbtest::Stage::MenNames);
    ASSERT_TRUE(showsPictureAt(game, names, 1280, 960));
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        game.key(key);
        EXPECT_TRUE(showsPictureAt(game, names, 1600, 1200)) << "full screen";
        game.key(key);
        EXPECT_TRUE(showsPictureAt(game, names, 1280, 960)) << "back in the window";
    }
    game.key("alt+KP_Enter");
    EXPECT_TRUE(showsPictureAt(game, names, 1600, 1200)) << "full screen";
    game.key("F11");
    EXPECT_TRUE(showsPictureAt(game, names, 1280, 960)) << "back in the window";
}

TEST(Desktop, StartedFullScreenF11GivesTheWindowItsFirstSize) {
    xvfbtest::Server server(1600, 1200);
    START_SERVER_OR_SKIP(server);
    xvfbtest::WindowManager manager(server);
    START_WINDOW_MANAGER_OR_SKIP(manager);
    xvfbtest::Game game(server, {"--window", "--fullscreen"});
    ASSERT_TRUE(game.waitForWindow());
    const Grid title = xvfbtest::gameScreen(xvfbtest::Stage::Title);
    ASSERT_TRUE(showsPictureAt(game, title, 1600, 1200));
    game.key("F11");
    EXPECT_TRUE(showsPictureAt(game, title, 1280, 960));
}

// The window and its frame inside the screen (no panels: the usable area
// is the screen), 4:3, as large as fits.
void expectFits(const xvfbtest::Game& game, int screenWidth, int screenHeight) {
    std::optional<xvfbtest::Game::Geometry> g;
    // The window manager frames the window, then the game fits it.
    const auto end = xvfbtest::Clock::now() + patient(5s);
    for (;;) {
        g = game.geometry();
        ASSERT_TRUE(g.has_value());
        const bool framed = g->top > 0;
        const bool fits = g->x - g->left >= 0 && g->y - g->top >= 0 &&
                          g->x + g->width + g->right <= screenWidth && g->y + g->height + g->bottom <= screenHeight;
        if ((framed && fits) || xvfbtest::Clock::now() > end) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_GT(g->top, 0) << "openbox put no title bar on the window";
    EXPECT_GE(g->x - g->left, 0);
    EXPECT_GE(g->y - g->top, 0);
    EXPECT_LE(g->x + g->width + g->right, screenWidth);
    EXPECT_LE(g->y + g->height + g->bottom, screenHeight);
    const int unit = std::min((screenWidth - g->left - g->right) / 4, (screenHeight - g->top - g->bottom) / 3);
    EXPECT_EQ(g->width, unit * 4);
    EXPECT_EQ(g->height, unit * 3);
}

TEST(Desktop, TheFirstWindowFitsASmallDesktopWithItsFrame) {
    for (auto [width, height] : {std::pair{800, 600}, std::pair{640, 480}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        xvfbtest::Server server(width, height);
        START_SERVER_OR_SKIP(server);
        xvfbtest::WindowManager manager(server);
        START_WINDOW_MANAGER_OR_SKIP(manager);
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        expectFits(game, width, height);
        const std::optional<xvfbtest::Game::Geometry> g = game.geometry();
        ASSERT_TRUE(g.has_value());
        EXPECT_TRUE(showsPictureAt(game, xvfbtest::gameScreen(xvfbtest::Stage::Title), g->width, g->height));
    }
}

// The window and its frame in the middle of the screen: as much room left
// and right, above and below (a pixel more on one side where the room is odd).
void expectCentred(const xvfbtest::Game& game, int screenWidth, int screenHeight) {
    const std::optional<xvfbtest::Game::Geometry> g = game.geometry();
    ASSERT_TRUE(g.has_value());
    const int leftRoom = g->x - g->left, rightRoom = screenWidth - (g->x + g->width + g->right);
    const int topRoom = g->y - g->top, bottomRoom = screenHeight - (g->y + g->height + g->bottom);
    EXPECT_LE(std::abs(leftRoom - rightRoom), 1) << leftRoom << " left, " << rightRoom << " right";
    EXPECT_LE(std::abs(topRoom - bottomRoom), 1) << topRoom << " above, " << bottomRoom << " below";
}

TEST(Desktop, BackFromFullScreenTheWindowFitsWithItsFrameAndIsCentred) {
    struct Case {
        int screenWidth, screenHeight;
        const char* dpi;  // Xft.dpi, or none
        bool startedFullScreen;
    };
    const Case cases[] = {
        {1366, 768, nullptr, true},
        {1366, 768, nullptr, false},
        {1920, 1080, "192", true},
        {1920, 1080, "192", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight) + ", Xft.dpi " +
                     (c.dpi ? c.dpi : "unset") + (c.startedFullScreen ? ", started full screen" : ", started in a window"));
        xvfbtest::Server server(c.screenWidth, c.screenHeight);
        START_SERVER_OR_SKIP(server);
        if (c.dpi) {
            if (xvfbtest::run({"sh", "-c", "command -v xrdb"}, "").status != 0)
                GTEST_SKIP() << "xrdb is not installed (Debian: x11-xserver-utils)";
            const std::string resource = std::string("Xft.dpi: ") + c.dpi;
            ASSERT_EQ(xvfbtest::run({"sh", "-c", "echo \"$0\" | xrdb -merge", resource}, server.display()).status, 0);
        }
        xvfbtest::WindowManager manager(server);
        START_WINDOW_MANAGER_OR_SKIP(manager);
        std::vector<std::string> arguments{"--window"};
        if (c.startedFullScreen) arguments.push_back("--fullscreen");
        xvfbtest::Game game(server, arguments);
        ASSERT_TRUE(game.waitForWindow());
        const Grid title = xvfbtest::gameScreen(xvfbtest::Stage::Title);
        if (!c.startedFullScreen) {
            expectFits(game, c.screenWidth, c.screenHeight);
            game.key("F11");
        }
        ASSERT_TRUE(showsPictureAt(game, title, c.screenWidth, c.screenHeight)) << "full screen";
        game.key("F11");
        expectFits(game, c.screenWidth, c.screenHeight);
        expectCentred(game, c.screenWidth, c.screenHeight);
        const std::optional<xvfbtest::Game::Geometry> g = game.geometry();
        ASSERT_TRUE(g.has_value());
        EXPECT_TRUE(showsPictureAt(game, title, g->width, g->height));
        if (c.startedFullScreen) {
            // Once more from a window the game began in full screen.
            game.key("F11");
            ASSERT_TRUE(showsPictureAt(game, title, c.screenWidth, c.screenHeight)) << "full screen again";
            game.key("F11");
            expectFits(game, c.screenWidth, c.screenHeight);
            expectCentred(game, c.screenWidth, c.screenHeight);
        }
        ASSERT_TRUE(game.requestClose());
        EXPECT_EQ(game.waitExit(), 0) << game.errors();
    }
}

TEST(Desktop, TheFirstWindowFollowsTheDesktopsDpi) {
    struct Case {
        int screenWidth, screenHeight;
        const char* dpi;  // Xft.dpi, or none
        int width, height;  // worked by hand: 1280 x 960 times dpi / 96, else the largest 4:3 that fits
    };
    const Case cases[] = {
        {3000, 2200, "192", 2560, 1920},
        {3000, 2200, "144", 1920, 1440},
        {3000, 2200, nullptr, 1280, 960},
        {3000, 2200, "72", 1280, 960},   // below 96: never smaller than at 96
        {1600, 1200, "192", 1600, 1200},  // 2560 x 1920 does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Xft.dpi ") + (c.dpi ? c.dpi : "unset") + " on " + std::to_string(c.screenWidth) +
                     " x " + std::to_string(c.screenHeight));
        xvfbtest::Server server(c.screenWidth, c.screenHeight);
        START_SERVER_OR_SKIP(server);
        if (c.dpi) {
            if (xvfbtest::run({"sh", "-c", "command -v xrdb"}, "").status != 0)
                GTEST_SKIP() << "xrdb is not installed (Debian: x11-xserver-utils)";
            const std::string resource = std::string("Xft.dpi: ") + c.dpi;
            ASSERT_EQ(xvfbtest::run({"sh", "-c", "echo \"$0\" | xrdb -merge", resource}, server.display()).status, 0)
                << "xrdb (x11-xserver-utils) is needed";
        }
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        EXPECT_TRUE(showsPictureAt(game, xvfbtest::gameScreen(xvfbtest::Stage::Title), c.width, c.height));
    }
}

TEST(Desktop, TheSmallestWindowKeepsEveryPcPixelAtLeastOneWindowPixelWide) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::WindowManager manager(server);
    START_WINDOW_MANAGER_OR_SKIP(manager);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.resize(320, 240);
    EXPECT_TRUE(showsPictureAt(game, xvfbtest::gameScreen(xvfbtest::Stage::Title), 640, 480));
}

}  // namespace
