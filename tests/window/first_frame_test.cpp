// The window's first frame is the game's first grid: nothing is drawn into
// the window before the game presents one (no black frame before the title),
// and the first grid presented shows exactly; a first picture that the
// desktop loses without telling the window (as some compositing window
// managers do with what a window drew just after it was mapped) comes back
// by itself, with no key pressed. Run in this
// process on a private Xvfb whose root is painted green: a window that SDL
// has not drawn into yet shows the root through it.
#include <gtest/gtest.h>

#include "support/screens.h"
#include "window/window_display.h"
#include "window/x_paint.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kRoot = 0x00AA00;  // the PC's green: a colour the capture reads

std::optional<Capture> captureOf(const std::string& display, const std::string& window) {
    const xvfbtest::RunResult r = xvfbtest::run({"xwd", "-silent", "-id", window}, display);
    if (r.status != 0) return std::nullopt;
    return parseXwd(r.out);
}

long pixelsNot(const Capture& c, std::uint32_t colour) {
    long count = 0;
    for (std::uint32_t p : c.rgb) count += p != colour;
    return count;
}

// The game's window on the display, once it is on the screen ("" if never),
// the display's events taken meanwhile.
std::string waitForWindow(WindowDisplay& game, const std::string& display) {
    const auto end = xvfbtest::Clock::now() + 10s;
    while (xvfbtest::Clock::now() < end) {
        game.wait(Waiting::ForClock, 20);
        const xvfbtest::RunResult r =
            xvfbtest::run({"xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"}, display);
        if (r.status == 0) return r.out.substr(0, r.out.find('\n'));
    }
    return "";
}

::testing::AssertionResult showsExactly(const std::string& display, const std::string& window, const Grid& grid) {
    std::optional<Capture> shot = captureOf(display, window);
    if (!shot) return ::testing::AssertionFailure() << "no capture";
    Picture picture;
    renderPicture(grid, picture);
    const Mismatch m = compareWithPicture(*shot, picture, pictureArea(shot->width, shot->height));
    if (m.inside == 0 && m.outside == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << m.inside << " pixels differ inside, " << m.outside << " outside, first at "
                                         << m.firstX << ", " << m.firstY;
}

TEST(FirstFrame, APictureLostWithoutAnExposureComesBackUnasked) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    setenv("DISPLAY", server.display().c_str(), 1);
    WindowDisplay display;
    Complaint refusal;
    ASSERT_TRUE(display.start(false, refusal)) << refusal.message->english;
    display.open();
    const std::string window = waitForWindow(display, server.display());
    ASSERT_FALSE(window.empty()) << "the window never showed";
    const Grid title = titleScreen();
    display.present(title, 0);
    ASSERT_TRUE(showsExactly(server.display(), window, title));
    // Another client paints the whole window black, as a lost picture
    // looks; the X server sends the window no exposure for that.
    ASSERT_TRUE(paintWindowBlack(server.display(), window));
    std::optional<Capture> black = captureOf(server.display(), window);
    ASSERT_TRUE(black.has_value());
    ASSERT_EQ(pixelsNot(*black, 0), 0) << "the window was not painted over";
    // The game waits for a key that never comes, and the picture is back.
    display.wait(Waiting::ForClock, 1500);
    EXPECT_TRUE(showsExactly(server.display(), window, title));
    display.close();
}

TEST(FirstFrame, NothingIsDrawnBeforeTheFirstGridAndThenItShowsWhole) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    if (xvfbtest::run({"sh", "-c", "command -v xsetroot"}, "").status != 0)
        GTEST_SKIP() << "xsetroot is not installed (Debian: x11-xserver-utils)";
    ASSERT_EQ(xvfbtest::run({"xsetroot", "-solid", "#00AA00"}, server.display()).status, 0);
    setenv("DISPLAY", server.display().c_str(), 1);
    WindowDisplay display;
    Complaint refusal;
    ASSERT_TRUE(display.start(false, refusal)) << refusal.message->english;
    display.open();
    // The window on the screen, its events (the expose among them) taken.
    std::string window;
    const auto end = xvfbtest::Clock::now() + 10s;
    while (window.empty() && xvfbtest::Clock::now() < end) {
        display.wait(Waiting::ForClock, 20);
        const xvfbtest::RunResult r =
            xvfbtest::run({"xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"}, server.display());
        if (r.status == 0) window = r.out.substr(0, r.out.find('\n'));
    }
    ASSERT_FALSE(window.empty()) << "the window never showed";
    display.wait(Waiting::ForClock, 100);
    std::optional<Capture> before = captureOf(server.display(), window);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->width, 1280);
    EXPECT_EQ(pixelsNot(*before, kRoot), 0) << "something was drawn before the first grid";

    const Grid title = titleScreen();
    display.present(title, 0);
    std::optional<Capture> after = captureOf(server.display(), window);
    ASSERT_TRUE(after.has_value());
    Picture picture;
    renderPicture(title, picture);
    const Mismatch m = compareWithPicture(*after, picture, pictureArea(after->width, after->height));
    EXPECT_EQ(m.inside, 0) << "first at " << m.firstX << ", " << m.firstY;
    EXPECT_EQ(m.outside, 0);
    display.close();
}

}  // namespace
