// The window against a hostile desktop and hostile players: the window
// destroyed by another program, the X connection lost, a video driver that
// shows nothing, an 8-bit screen, a huge window made small again, ESC after
// a burst of keys, and the beep: its pitch and its cost once it has sounded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "support/patience.h"
#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using xvfbtest::Clock;

// The game's one line and status 1, whatever display option it was given.
void expectRefusal(const std::vector<std::string>& environment, const std::string& saying) {
    for (const char* option : {"--window", ""}) {
        SCOPED_TRACE(*option ? option : "no option");
        std::vector<std::string> command = {"env", "-u", "WAYLAND_DISPLAY"};
        command.insert(command.end(), environment.begin(), environment.end());
        // A game nobody can see would run for ever: 10 s (on a quiet machine)
        // is plenty to refuse.
        const std::string limit = std::to_string(patience::patient(10s).count() / 1000);
        command.insert(command.end(), {"timeout", limit, "sh", "-c", "\"$0\" $1 2>&1 </dev/null", AMORI_BINARY, option});
        if (const char* other = std::getenv("AMORI_WINDOW_GAME"); other && *other) command[command.size() - 2] = other;
        const xvfbtest::RunResult r = xvfbtest::run(command, "");
        EXPECT_EQ(r.status, 1) << r.out;
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
        EXPECT_EQ(r.out.rfind("amoricompatibilimetro: ", 0), 0u) << r.out;
        if (*option) {
            EXPECT_NE(r.out.find(saying), std::string::npos) << r.out;
        }
    }
}

TEST(Hostile, VideoDriversThatShowNothingAreRefused) {
    if (!xvfbtest::haveTools()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    for (const char* driver : {"dummy", "offscreen"}) {
        SCOPED_TRACE(driver);
        expectRefusal({std::string("SDL_VIDEODRIVER=") + driver, "DISPLAY="}, "shows no window");
    }
}

TEST(Hostile, AnEightBitScreenIsRefusedPlainly) {
    xvfbtest::Server server(1024, 768, 8);
    START_SERVER_OR_SKIP(server);
    expectRefusal({"DISPLAY=" + server.display()}, "256 colours");
}

TEST(Hostile, AWindowDestroyedByAnotherProgramEndsTheGameAsACloseRequest) {
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under openbox" : "without a window manager");
        xvfbtest::Server server;
        START_SERVER_OR_SKIP(server);
        std::optional<xvfbtest::WindowManager> manager;
        if (managed) {
            manager.emplace(server);
            START_WINDOW_MANAGER_OR_SKIP(*manager);
        }
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        const auto destroyed = Clock::now();
        xvfbtest::run({"xdotool", "windowclose", std::to_string(game.window())}, server.display());
        EXPECT_EQ(game.waitExit(3000ms), 0);
        EXPECT_LT(Clock::now() - destroyed, 1500ms);
        EXPECT_EQ(game.errors(), "");
    }
}

TEST(Hostile, TheXConnectionLostIsSaidInOneLine) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    {
        SCOPED_TRACE("the game's connection killed");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        xvfbtest::run({"xdotool", "windowkill", std::to_string(game.window())}, server.display());
        EXPECT_EQ(game.waitExit(3000ms), 1);
        EXPECT_EQ(game.errors(), "amoricompatibilimetro: the display closed\n");
    }
    {
        SCOPED_TRACE("the X server gone");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        server.stop();
        EXPECT_EQ(game.waitExit(3000ms), 1);
        EXPECT_EQ(game.errors(), "amoricompatibilimetro: the display closed\n");
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(Hostile, AHugeWindowMadeSmallAgainGivesItsMemoryBack) {
    // The sanitizer's allocator holds on to freed memory by design.
    if (kSanitized) GTEST_SKIP() << "the resident size means nothing in a sanitizer build";
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    const Grid title = xvfbtest::gameScreen(xvfbtest::Stage::Title);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    const long before = xvfbtest::residentKilobytes(game.pid());
    game.resize(8000, 8000);
    // 8000 x 8000 pixels of 4 bytes are 256 MB, held more than once while
    // shown: drawn once the resident size has grown that much and settled.
    long peak = before, last = before;
    auto settledSince = Clock::now();
    const auto end = Clock::now() + patience::patient(20s);
    while (Clock::now() < end) {
        const long now = xvfbtest::residentKilobytes(game.pid());
        if (now != last) settledSince = Clock::now();
        last = now;
        peak = std::max(peak, now);
        if (peak >= before + 400 * 1024 && Clock::now() - settledSince > 1s) break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GE(peak, before + 400 * 1024) << "the game never drew the huge window";
    game.resize(1280, 960);
    ASSERT_TRUE(xvfbtest::showsPictureOf(game, title, 1280, 960, pictureArea(1280, 960)));
    // What was freed goes back to the system within moments.
    long after = xvfbtest::residentKilobytes(game.pid());
    for (const auto until = Clock::now() + patience::patient(5s); after >= before + 32 * 1024 && Clock::now() < until;) {
        std::this_thread::sleep_for(100ms);
        after = xvfbtest::residentKilobytes(game.pid());
    }
    std::cout << "resident: " << before / 1024 << " MB, " << peak / 1024 << " MB at 8000 x 8000, " << after / 1024
              << " MB back at 1280 x 960\n";
    EXPECT_LT(after, before + 32 * 1024);
}

TEST(Hostile, EscapeAfterABurstOfKeysEndsTheResultsShow) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_NO_FATAL_FAILURE(xvfbtest::walkTo(game, xvfbtest::Stage::Results));
    // 40 keys in 2.4 s: the show takes one a second, so the buffer is full.
    game.type(std::string(40, 'x'));
    const auto sent = Clock::now();
    game.key("Escape");
    EXPECT_EQ(game.waitExit(25000ms), 0) << "the ESC was dropped";
    const auto took = Clock::now() - sent;
    // Fifteen keys wait, ESC the last: fifteen one-second pauses.
    EXPECT_GT(took, 11s);
    EXPECT_LT(took, 17500ms);
}

// The samples the disk audio driver wrote: 16-bit, mono.
std::vector<std::int16_t> samplesIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(Hostile, TheBeepIs800HertzAndCostsNothingOnceItHasSounded) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    char path[] = "/tmp/amori-beep-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    xvfbtest::Game game(server, {"--window"}, {"SDL_AUDIODRIVER=disk", std::string("SDL_DISKAUDIOFILE=") + path});
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_NO_FATAL_FAILURE(xvfbtest::walkTo(game, xvfbtest::Stage::MenNames));
    std::this_thread::sleep_for(300ms);
    const int threads = xvfbtest::threadCount(game.pid());
    // What waiting on this screen costs without a beep, for comparison.
    const long quietStart = xvfbtest::wakeUpsOfAllThreads(game.pid());
    std::this_thread::sleep_for(3s);
    const long quiet = xvfbtest::wakeUpsOfAllThreads(game.pid()) - quietStart;
    game.key("ctrl+g");  // code 7 typed into a name: the bell
    // The tone has sounded once the game is back to its threads of before.
    const auto end = Clock::now() + patience::patient(5s);
    std::this_thread::sleep_for(500ms);
    while (Clock::now() < end && xvfbtest::threadCount(game.pid()) > threads) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
    const long wakes = xvfbtest::wakeUpsOfAllThreads(game.pid());
    std::this_thread::sleep_for(3s);
    const long wakesAfter = xvfbtest::wakeUpsOfAllThreads(game.pid()) - wakes;
    const int threadsAfter = xvfbtest::threadCount(game.pid());
    const std::vector<std::int16_t> samples = samplesIn(path);
    unlink(path);
    // The rising edges of the square wave, first to last: whole periods.
    std::vector<std::size_t> rises;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] <= 0 && samples[i] > 0) rises.push_back(i);
    ASSERT_GE(rises.size(), 100u) << "no tone in the disk driver's file (" << samples.size() << " samples)";
    const double hertz = static_cast<double>(rises.size() - 1) * 44100.0 / static_cast<double>(rises.back() - rises.front());
    std::cout << "beep: " << hertz << " Hz over " << rises.size() - 1 << " periods; after it " << static_cast<double>(wakesAfter) / 3.0
              << " wake-ups a second (" << static_cast<double>(quiet) / 3.0 << " before it), " << threadsAfter << " threads (" << threads
              << " before)\n";
    EXPECT_NEAR(hertz, 800.0, 0.5);
    EXPECT_LE(threadsAfter, threads);
    EXPECT_LE(wakesAfter, quiet + 3);  // the device running would wake SDL's audio thread 43 times a second
}

}  // namespace
