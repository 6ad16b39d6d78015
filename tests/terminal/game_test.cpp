// Whole games in the built program: title to results show, then ESC. The
// results headings and lines in their PC colours, the heart of a couple line,
// and the terminal restored at the end. With AMORI_MEASURE set, also the cost
// of waiting and of the results show (processor time and wake-ups from
// /proc, with and without keys typed ahead) and the bytes written per
// results line (AMORI_MEASURE_TERM picks the terminal type). Keys typed
// during the results show are checked to leave the processor idle.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/process_usage.h"
#include "terminal/setup_walk.h"
#include "terminal/tmux_session.h"

namespace {

using namespace std::chrono_literals;
using tmuxtest::Screen;
using tmuxtest::Session;

using tmuxtest::playToResults;
using tmuxtest::rowOf;

TEST(WholeGame, OneManOneWomanToTheResultsAndEscape) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(playToResults(game, 1));
    ASSERT_TRUE(game.waitForText("Premi ESC per tornare al Menù", 15000ms));
    Screen s = game.screen();
    struct Line {
        std::string text;
        int fg;  // 256-colour palette entry of the PC colour
    };
    const Line lines[] = {
        {"CLASSIFICA DELLE COPPIE:", 37},          {" UOMO n. 1 ♥ DONNA n. 1", 37},
        {"GLI UOMINI PIU' AMATI DALLE DONNE:", 124}, {"LE DONNE PIU' AMATE DAGLI UOMINI:", 127},
        {"Premi ESC per tornare al Menù", 130},
    };
    for (const Line& l : lines) {
        int row = rowOf(s, l.text);
        ASSERT_GT(row, 0) << l.text;
        EXPECT_EQ(s.line(row).find(l.text), 19u) << l.text;  // the tab to column 20
        EXPECT_TRUE(s.colouredAs(row, 20, 80, l.fg)) << l.text;
    }
    int couple = rowOf(s, "♥");
    EXPECT_EQ(s.text(couple, 31, 31), "♥");
    EXPECT_EQ(s.at(couple, 31).fg, 37);
    // The player lines follow their headings, in the heading's colour.
    int men = rowOf(s, "GLI UOMINI PIU'");
    EXPECT_NE(s.line(men + 1).find("UOMO n. 1"), std::string::npos);
    EXPECT_TRUE(s.colouredAs(men + 1, 1, 80, 124));
    int women = rowOf(s, "LE DONNE PIU'");
    EXPECT_NE(s.line(women + 1).find("DONNA n. 1"), std::string::npos);
    EXPECT_TRUE(s.colouredAs(women + 1, 1, 80, 127));
    EXPECT_EQ(s.line(25), "");

    game.key("Escape");
    EXPECT_EQ(game.waitExit(3000ms), 0);
    EXPECT_TRUE(game.modesRestored());
    EXPECT_EQ(game.display("#{alternate_on} #{cursor_flag} #{keypad_flag}"), "0 1 0");
}

// The keyboard holds at most 15 waiting keys, as the PC's did; the rest of a
// burst is dropped, but ESC takes the newest waiting key's place. Each pause
// of the results show takes one waiting key, so ESC typed behind 40 keys
// ends the game after about 15 pauses, not after 40, and not never.
TEST(WholeGame, EscapeBehindAFullBufferTakesTheNewestKeysPlace) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(playToResults(game, 1));
    game.type(std::string(40, 'x'));  // the buffer full: ESC must not be dropped
    const auto sent = tmuxtest::Clock::now();
    game.key("Escape");
    EXPECT_EQ(game.waitExit(25000ms), 0);
    const auto took = tmuxtest::Clock::now() - sent;
    EXPECT_GT(took, 11s) << "fewer than about 13 keys were kept";
    EXPECT_LT(took, 17500ms) << "more than 15 keys were kept";
    EXPECT_TRUE(game.modesRestored());
}

using processusage::Cost;
using processusage::costOver;

// Keys typed during the results show wait in the queue, one taken by each
// one-second pause; meanwhile the pauses must go on sleeping, not spin.
TEST(WholeGame, KeysTypedDuringTheResultsShowLeaveTheProcessorIdle) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(playToResults(game, 1));
    const pid_t pid = game.programPid();
    game.type("abcdefghijklmnopqrst");  // 20 keys: the keyboard keeps 15, one for each of the next pauses
    const Cost cost = costOver(pid, 5s);
    EXPECT_LT(cost.percentOfACore, 10.0);
    EXPECT_LE(cost.wakeUpsPerSecond, 4.0);
    game.key("Escape");  // behind the other keys: taken some 10 s from now
    EXPECT_EQ(game.waitExit(25000ms), 0);
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The bytes between one couple line's heart and the next, for every couple
// line after the first of a stretch of the written stream.
std::vector<std::size_t> heartGaps(const std::string& out, std::size_t from, std::size_t to) {
    const std::string heart = "\xe2\x99\xa5";  // U+2665 in UTF-8
    std::vector<std::size_t> gaps;
    std::size_t last = out.find(heart, from);
    for (std::size_t at = out.find(heart, last + 1); at < to; last = at, at = out.find(heart, at + 1)) gaps.push_back(at - last);
    return gaps;
}

TEST(Measure, WaitingAndResultsCostAndBytesPerLine) {
    SKIP_WITHOUT_TMUX();
    if (!std::getenv("AMORI_MEASURE")) GTEST_SKIP() << "set AMORI_MEASURE=1 to measure (about 2 minutes)";
    tmuxtest::Options options;
    if (const char* term = std::getenv("AMORI_MEASURE_TERM")) options.term = term;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    pid_t pid = game.programPid();
    const Cost waiting = costOver(pid, 30s);

    game.record();
    ASSERT_TRUE(playToResults(game, 2));
    const Cost showing = costOver(pid, 30s);
    game.type("abcdefghijklmnopqrst");  // queued (15 kept), one taken per pause
    const Cost typedAhead = costOver(pid, 10s);
    // Two men, two women: 4 couple lines + 2 + 2 + 10 = 18 lines a cycle. The
    // heading is written once per cycle, so the stream between two headings
    // is one cycle; the ones after the first scroll on every line.
    const std::string heading = "CLASSIFICA DELLE COPPIE:";
    ASSERT_TRUE(game.waitFor([&](const Screen&) { return countOf(game.written(), heading) >= 4; }, 60000ms));
    game.stopRecording();
    std::string out = game.written();
    std::size_t first = out.find(heading);
    std::size_t second = out.find(heading, first + 1);
    std::size_t third = out.find(heading, second + 1);
    double firstCycle = static_cast<double>(second - first) / 18;
    double scrolling = static_cast<double>(third - second) / 18;
    // A couple line scrolling in: the bytes from one heart to the next.
    const std::vector<std::size_t> gaps = heartGaps(out, second, third);
    ASSERT_FALSE(gaps.empty());
    const double coupleLine = static_cast<double>(gaps.back());

    std::cout << "waiting for a key: " << waiting.percentOfACore << " % of a core, " << waiting.wakeUpsPerSecond
              << " wake-ups a second\n"
              << "results show: " << showing.percentOfACore << " % of a core, " << showing.wakeUpsPerSecond
              << " wake-ups a second\n"
              << "results show, 20 keys typed: " << typedAhead.percentOfACore << " % of a core, "
              << typedAhead.wakeUpsPerSecond << " wake-ups a second\n"
              << "bytes per results line: first cycle " << firstCycle << ", scrolling cycle " << scrolling
              << ", a couple line scrolling in " << coupleLine << "\n";
    RecordProperty("waiting_percent", std::to_string(waiting.percentOfACore));
    RecordProperty("waiting_wakeups_per_second", std::to_string(waiting.wakeUpsPerSecond));
    RecordProperty("show_percent", std::to_string(showing.percentOfACore));
    RecordProperty("show_wakeups_per_second", std::to_string(showing.wakeUpsPerSecond));
    RecordProperty("typed_ahead_percent", std::to_string(typedAhead.percentOfACore));
    RecordProperty("bytes_per_line_first_cycle", std::to_string(firstCycle));
    RecordProperty("bytes_per_line_scrolling", std::to_string(scrolling));
    RecordProperty("bytes_per_couple_line", std::to_string(coupleLine));
    EXPECT_LT(waiting.percentOfACore, 1.0);
    EXPECT_LT(showing.percentOfACore, 1.0);
    EXPECT_LT(typedAhead.percentOfACore, 5.0);
    EXPECT_LT(waiting.wakeUpsPerSecond, 0.1);
    EXPECT_LE(showing.wakeUpsPerSecond, 2.0);
    EXPECT_LT(scrolling, 200.0);
    EXPECT_LT(firstCycle, 200.0);
    game.key("Escape");
    EXPECT_EQ(game.waitExit(30000ms), 0);
}

}  // namespace
