// Every way the window game ends: the close button (a close request, as a
// window manager sends it) ends it at once with status 0, as ESC does, while
// it waits for a key and while it pauses; every signal whose default action
// ends a process ends it promptly by that signal, the window closed and
// nothing said; a signal the parent left ignored stays ignored; and the
// display choice refuses in one line when there is no display.
#include <gtest/gtest.h>

#include <csignal>

#include "host/posix/signal_defaults.h"
#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using xvfbtest::Clock;

void reachThePauseBeforeTheQuestions(const xvfbtest::Game& game) {
    xvfbtest::walkTo(game, xvfbtest::Stage::PauseBeforeQuestions);
}

TEST(Exits, CloseButtonEndsTheGameAtOnceWithStatusZero) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    {
        SCOPED_TRACE("waiting for a key on the title screen");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        const auto asked = Clock::now();
        ASSERT_TRUE(game.requestClose());
        EXPECT_EQ(game.waitExit(2000ms), 0);
        EXPECT_LT(Clock::now() - asked, 1500ms);
        EXPECT_EQ(game.errors(), "");
    }
    {
        SCOPED_TRACE("in the pause before the questions");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_NO_FATAL_FAILURE(reachThePauseBeforeTheQuestions(game));
        const auto asked = Clock::now();
        ASSERT_TRUE(game.requestClose());
        EXPECT_EQ(game.waitExit(2000ms), 0) << game.errors();
        EXPECT_LT(Clock::now() - asked, 1500ms);
    }
}

// The signals whose default action ends a process, from the table of
// default actions, and the real-time ones at both ends and one between.
std::vector<int> endingSignals() {
    std::vector<int> signals;
    for (const SignalAction& s : kStandardSignals)
        if ((s.action == SignalDefault::Terminate || s.action == SignalDefault::CoreDump) && s.signal != SIGKILL)
            signals.push_back(s.signal);
    signals.insert(signals.end(), {SIGRTMIN, SIGRTMIN + 5, SIGRTMAX});
    return signals;
}

TEST(Exits, EverySignalThatEndsAProcessEndsTheGameByThatSignal) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    const std::vector<int> signals = endingSignals();
    ASSERT_GE(signals.size(), 25u);  // 22 standard ones and 3 real-time ones
    for (int sig : signals) {
        SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + " (" + (sig < SIGRTMIN ? strsignal(sig) : "real-time") + ")");
        xvfbtest::Game game(server);
        ASSERT_TRUE(game.waitForWindow());
        ASSERT_TRUE(game.waitForText("Quanti uomini"));
        const auto sent = Clock::now();
        kill(game.pid(), sig);
        EXPECT_EQ(game.waitExit(2000ms), 128 + sig);
        EXPECT_EQ(game.killedBy(), sig);
        EXPECT_LT(Clock::now() - sent, 1500ms);
        EXPECT_EQ(game.errors(), "");
        // The window went with the game.
        EXPECT_NE(xvfbtest::run({"xdotool", "search", "--name", "^AMORICOMPATIBILIMETRO$"}, server.display()).status,
                  0);
    }
}

TEST(Exits, SignalDuringAPauseEndsTheGameAtOnce) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_NO_FATAL_FAILURE(reachThePauseBeforeTheQuestions(game));
    const auto sent = Clock::now();
    kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.waitExit(2000ms), 128 + SIGTERM);
    EXPECT_LT(Clock::now() - sent, 1000ms);
}

TEST(Exits, HangUpLeftIgnoredByTheParentStaysIgnored) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);  // inherited by the game, as under nohup
    xvfbtest::Game game(server);
    sigaction(SIGHUP, &previous, nullptr);
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    kill(game.pid(), SIGHUP);
    EXPECT_EQ(game.waitExit(500ms), -1);  // still playing
    ASSERT_TRUE(game.requestClose());
    EXPECT_EQ(game.waitExit(2000ms), 0);
}

TEST(DisplayChoice, NoDisplayGivesOneLineAndStatusOne) {
    if (!xvfbtest::haveTools()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    // Standard input is /dev/null: not a terminal, so the automatic choice
    // looks for a window display too.
    for (const char* option : {"--window", ""}) {
        SCOPED_TRACE(*option ? option : "automatic");
        // Standard error to the output read back; no DISPLAY, no WAYLAND_DISPLAY.
        xvfbtest::RunResult r = xvfbtest::run(
            {"env", "-u", "WAYLAND_DISPLAY", "sh", "-c", "\"$0\" $1 2>&1", AMORI_BINARY, option}, "");
        EXPECT_EQ(r.status, 1);
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
        EXPECT_EQ(r.out.rfind("amoricompatibilimetro: ", 0), 0u) << r.out;
    }
}

TEST(DisplayChoice, WithoutATerminalTheWindowOpensByItself) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server, {});  // no option; standard input and output are not a terminal
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    ASSERT_TRUE(game.requestClose());
    EXPECT_EQ(game.waitExit(2000ms), 0);
}

}  // namespace
