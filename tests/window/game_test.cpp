// A whole game in the window, title to ESC, one man, one woman, three
// questions: the name screen, a question screen and the results show read
// back from the window, in their PC colours. Waiting for a key costs no
// processor and wakes nobody. With AMORI_SHOTS naming a folder, the title
// screen and the results show are saved there as PNG files; with
// AMORI_MEASURE set, the start-up time and the cost of waiting and of the
// results show are measured and printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/process_usage.h"
#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;
using xvfbtest::Clock;

void saveShot(const xvfbtest::Game& game, const char* name) {
    const char* folder = std::getenv("AMORI_SHOTS");
    if (folder == nullptr) return;
    auto c = game.capture();
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(saveCapturePng(*c, std::string(folder) + "/" + name));
}

// True when the text is on the grid, every cell of it in the colour.
bool shownIn(const Grid& g, const std::string& text, int colour) {
    const int row = rowOf(g, text);
    if (row == 0) return false;
    const std::size_t at = g.rowText(row).find(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Cell& cell = g.at(row, static_cast<int>(at + i) + 1);
        if (cell.code != 32 && cell.colour != colour) return false;
    }
    return true;
}

// From the title to the results show; the title saved, and each group's
// first question checked: its heading in red with the player's name (the
// toss picks which group goes first).
void playToResults(const xvfbtest::Game& game) {
    bool menAsked = false, womenAsked = false;
    xvfbtest::walkTo(game, xvfbtest::Stage::Results, [&](const Grid& g, const std::string& text) {
        if (text == "Quanti uomini") saveShot(game, "window-title.png");
        if (text != "Domanda n.  1") return;
        const bool men = gridContains(g, "DOMANDE UOMINI.");
        EXPECT_TRUE(shownIn(g, men ? "DOMANDE UOMINI." : "DOMANDE DONNE.", 4));
        EXPECT_TRUE(shownIn(g, men ? "Nome: UOMO n. 1" : "Nome: DONNA n. 1", 4));
        (men ? menAsked : womenAsked) = true;
    });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(menAsked && womenAsked);
}

TEST(WholeGame, OneManOneWomanFromTheTitleToTheResultsAndEscape) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    playToResults(game);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.waitForText("Premi ESC per tornare al Men\x97", 15000ms));
    auto g = game.grid();
    ASSERT_TRUE(g.has_value());
    struct Line {
        std::string text;
        int colour;
    };
    const Line lines[] = {
        {"CLASSIFICA DELLE COPPIE:", 3},           {"UOMO n. 1 \x03 DONNA n. 1", 3},
        {"GLI UOMINI PIU' AMATI DALLE DONNE:", 4}, {"LE DONNE PIU' AMATE DAGLI UOMINI:", 5},
        {"Premi ESC per tornare al Men\x97", 6},
    };
    for (const Line& l : lines) {
        const int row = rowOf(*g, l.text);
        ASSERT_GT(row, 0) << l.text;
        EXPECT_TRUE(shownIn(*g, l.text, l.colour)) << l.text;
    }
    EXPECT_EQ(rowText(*g, rowOf(*g, "CLASSIFICA")).find("CLASSIFICA"), 19u);  // the tab to column 20
    const int couple = rowOf(*g, "\x03");
    EXPECT_EQ(g->at(couple, 31).code, 3);  // the heart
    EXPECT_EQ(g->at(couple, 31).colour, 3);
    // The player lines follow their headings, in the heading's colour.
    const int men = rowOf(*g, "GLI UOMINI PIU'");
    EXPECT_NE(rowText(*g, men + 1).find("UOMO n. 1"), std::string::npos);
    EXPECT_EQ(g->at(men + 1, 20).colour, 4);
    const int women = rowOf(*g, "LE DONNE PIU'");
    EXPECT_NE(rowText(*g, women + 1).find("DONNA n. 1"), std::string::npos);
    EXPECT_EQ(g->at(women + 1, 20).colour, 5);
    saveShot(game, "window-results.png");

    game.key("Escape");
    EXPECT_EQ(game.waitExit(3000ms), 0);
    EXPECT_EQ(game.errors(), "");
}

TEST(Cost, WaitingForAKeyUsesNoProcessorAndNeverWakes) {
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    // The pointer hidden (a moment after the window opened) and the last
    // capture's expose handled: from here on the game only waits.
    std::this_thread::sleep_for(2500ms);
    const long ticks = xvfbtest::cpuTicks(game.pid());
    const long wakes = xvfbtest::wakeUps(game.pid());
    std::this_thread::sleep_for(5s);
    const long used = xvfbtest::cpuTicks(game.pid()) - ticks;
    // Under 1% of a core over 5 s is under 5 ticks of 100 a second.
    EXPECT_LT(static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)), 0.05);
    EXPECT_LE(xvfbtest::wakeUps(game.pid()) - wakes, 1);
}

TEST(Cost, MeasureStartUpWaitingAndResultsShow) {
    if (!std::getenv("AMORI_MEASURE")) GTEST_SKIP() << "set AMORI_MEASURE=1 to measure (about 60 s)";
    xvfbtest::Server server;
    START_SERVER_OR_SKIP(server);
    const auto started = Clock::now();
    xvfbtest::Game game(server);
    ASSERT_TRUE(game.waitForWindow());
    const auto windowShown = Clock::now();
    ASSERT_TRUE(game.waitForText("Quanti uomini", 10000ms));
    const auto titleShown = Clock::now();
    const processusage::Cost idle = processusage::costOver(game.pid(), 20s);
    playToResults(game);
    if (HasFatalFailure()) return;
    const processusage::Cost show = processusage::costOver(game.pid(), 20s);
    auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::cout << "start-up: window after " << ms(windowShown - started) << " ms, title read back after "
              << ms(titleShown - started) << " ms\n"
              << "waiting for a key: " << idle.percentOfACore << " % of a core, " << idle.wakeUpsPerSecond
              << " wake-ups a second\n"
              << "results show: " << show.percentOfACore << " % of a core, " << show.wakeUpsPerSecond
              << " wake-ups a second\n";
    RecordProperty("waiting_percent", std::to_string(idle.percentOfACore));
    RecordProperty("show_percent", std::to_string(show.percentOfACore));
    EXPECT_LT(idle.percentOfACore, 1.0);
    EXPECT_LT(show.percentOfACore, 1.0);
    game.key("Escape");
    EXPECT_EQ(game.waitExit(3000ms), 0);
}

}  // namespace
