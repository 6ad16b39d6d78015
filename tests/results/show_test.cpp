// The analysing screen and the endless results show on the scripted
// display. The expected screens come from a model of the scroll kept in the
// test: the cycle's lines in order, the first on row 12, each further line one
// row lower until row 24, where every line end scrolls rows 1 to 24 up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "results/results.h"
#include "recording_display.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kAnalysing = "ANALIZZO LE VOSTRE RISPOSTE";

std::string sp(int n) { return std::string(n, ' '); }

// An extended key: code 0, then the scan code.
std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct Show {
    RecordingDisplay display;
    Game game;

    Show() {
        game.console.display = &display;
        openDisplay(game.console);
    }

    // Rankings filled by hand with labels that say where they come from.
    void fillRankings(int men, int women) {
        game.settings = {men, women, 3};
        createLists(game);
        for (int k = 0; k < men * women; ++k) game.coupleLines[k] = "COPPIA " + std::to_string(k);
        for (int m = 0; m < men; ++m) game.menNames[m] = "UOMO " + std::to_string(m);
        for (int w = 0; w < women; ++w) game.womenNames[w] = "DONNA " + std::to_string(w);
    }

    // Runs the show until the clock limit or ESC; true when ESC ended it.
    bool runShow(double seconds) {
        display.setClockLimit(seconds);
        try {
            runResultsShow(game);
        } catch (const ScriptEnded& ended) {
            EXPECT_EQ(ended.waiting, Waiting::ForClock);
            return false;
        } catch (const GameOver& over) {
            EXPECT_EQ(over.status, 0);
            return true;
        }
        return false;
    }
};

struct ShowFixture : ::testing::Test, Show {};

struct ShowLine {
    std::string text;  // empty for an empty line
    int colour;
    bool pauseAfter;
};

// One cycle as the players see it: each section's heading (couples in cyan,
// men in red, women in magenta), its lines and an empty line, each followed
// by a pause; then the closing line in brown with no pause, and three empty
// lines with a pause after each.
std::vector<ShowLine> cycleModel(const Game& game) {
    std::vector<ShowLine> lines;
    auto section = [&](const std::string& heading, int colour, const std::vector<Text>& entries) {
        lines.push_back({heading, colour, true});
        for (const auto& e : entries) lines.push_back({e, colour, true});
        lines.push_back({"", colour, true});
    };
    section("CLASSIFICA DELLE COPPIE:", 3, game.coupleLines);
    section("GLI UOMINI PIU' AMATI DALLE DONNE:", 4, game.menNames);
    section("LE DONNE PIU' AMATE DAGLI UOMINI:", 5, game.womenNames);
    lines.push_back({"Premi ESC per tornare al Men\x97", 6, false});
    for (int i = 0; i < 3; ++i) lines.push_back({"", 6, true});
    return lines;
}

// The screen after the first `printed` lines of the endless show.
std::vector<std::pair<std::string, int>> expectedRows(const std::vector<ShowLine>& cycle, long printed) {
    std::vector<std::pair<std::string, int>> rows(26, {sp(80), 0});
    const long scrolled = std::max(0L, printed - 12);
    for (long k = 1; k <= printed; ++k) {
        const long row = 11 + k - scrolled;
        if (row < 1) continue;
        const ShowLine& line = cycle[(k - 1) % cycle.size()];
        if (line.text.empty()) continue;
        rows[row] = {sp(19) + line.text + sp(61 - static_cast<int>(line.text.size())), line.colour};
    }
    return rows;
}

// Lines printed by the end of each pause, over `cycles` cycles.
std::vector<long> linesAtPauses(const std::vector<ShowLine>& cycle, int cycles) {
    std::vector<long> at;
    long printed = 0;
    for (int c = 0; c < cycles; ++c)
        for (const auto& line : cycle) {
            ++printed;
            if (line.pauseAfter) at.push_back(printed);
        }
    return at;
}

TEST_F(ShowFixture, AnalysingScreenShowsItsTextForFiveSeconds) {
    game.console.grid.at(3, 3) = Cell{'Z', 7};  // left over from the last question page
    showAnalysisScreen(game);
    EXPECT_EQ(display.pauseCount, 5);
    EXPECT_GE(display.elapsedSeconds(), 5.0);
    EXPECT_LT(display.elapsedSeconds(), 5.2);
    const Grid& shown = display.pauses.front().screen;
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(shown.rowText(r), r == 12 ? sp(26) + kAnalysing + sp(27) : sp(80)) << "row " << r;
    for (int c = 27; c <= 53; ++c) EXPECT_EQ(shown.at(12, c).colour, 9) << "column " << c;
}

struct AnalysisKeys {
    const char* what;
    std::vector<std::pair<std::string, double>> pauseKeys;  // key, not before (seconds)
    std::vector<std::string> typedAhead;                    // behind the first pause key
    bool ends;
    long pausesRun;
};

const AnalysisKeys kAnalysisKeys[] = {
    {"ESC in the first second", {{kEsc, 0}}, {}, true, 1},
    {"ESC in the last second", {{kEsc, 4.5}}, {}, true, 5},
    {"ESC after the five seconds is not seen", {{kEsc, 5.5}}, {}, false, 5},
    {"four other keys first, one per pause", {{"a", 0}}, {"b", "c", "d", kEsc}, true, 5},
    {"five other keys first", {{"a", 0}}, {"b", "c", "d", "e", kEsc}, false, 5},
    {"other keys only", {{"x", 0}, {ext(72), 2}}, {}, false, 5},
};

TEST(AnalysisScreen, EscAtAPauseEndsTheGame) {
    for (const auto& c : kAnalysisKeys) {
        SCOPED_TRACE(c.what);
        RecordingDisplay display;
        Game game;
        game.console.display = &display;
        openDisplay(game.console);
        for (const auto& [key, notBefore] : c.pauseKeys) display.pressDuringPause(key, notBefore);
        for (const auto& key : c.typedAhead) display.typeAhead(key);
        bool ended = false;
        try {
            showAnalysisScreen(game);
        } catch (const GameOver& over) {
            ended = true;
            EXPECT_EQ(over.status, 0);
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(display.isOpen(), !c.ends);
        EXPECT_EQ(display.pauseCount, c.pausesRun);
    }
}

// Each pause sees the screen of the model; a cycle has M x W + M + W + 10
// lines and one pause fewer.
void expectCycles(Show& f, int men, int women, int cycles) {
    f.fillRankings(men, women);
    const auto cycle = cycleModel(f.game);
    ASSERT_EQ(cycle.size(), static_cast<std::size_t>(men * women + men + women + 10));
    const auto at = linesAtPauses(cycle, cycles);
    ASSERT_EQ(at.size(), static_cast<std::size_t>(cycles * (men * women + men + women + 9)));

    EXPECT_FALSE(f.runShow(static_cast<double>(at.size()) * 1.03 + 0.5));
    ASSERT_GE(f.display.pauses.size(), at.size());
    for (std::size_t p = 0; p < at.size(); ++p) {
        const Grid& shown = f.display.pauses[p].screen;
        const auto rows = expectedRows(cycle, at[p]);
        for (int r = 1; r <= 25; ++r) {
            ASSERT_EQ(shown.rowText(r), rows[r].first) << "pause " << p + 1 << ", row " << r;
            if (rows[r].second) {
                ASSERT_EQ(shown.at(r, 20).colour, rows[r].second) << "pause " << p + 1 << ", row " << r;
            }
        }
    }
    EXPECT_GE(f.display.shortestPause, 1.0);
    EXPECT_LE(f.display.longestPause, 1.03);
}

TEST_F(ShowFixture, OneManOneWomanThreeCycles) { expectCycles(*this, 1, 1, 3); }
TEST_F(ShowFixture, NineMenNineWomenTwoCycles) { expectCycles(*this, 9, 9, 2); }
TEST_F(ShowFixture, TwoMenThreeWomenTwoCycles) { expectCycles(*this, 2, 3, 2); }

// Spelled out for one man and one woman: the end of the first cycle and the
// start of the second.
TEST_F(ShowFixture, SecondCycleStartsInCyanOnTheNextRow) {
    fillRankings(1, 1);
    EXPECT_FALSE(runShow(13 * 1.03));
    ASSERT_GE(display.pauses.size(), 13u);
    // 12th pause: the cycle's thirteenth line, empty, was ended on row 24 and
    // scrolled the heading up to row 11.
    const Grid& endOfCycle = display.pauses[11].screen;
    EXPECT_EQ(endOfCycle.rowText(11), sp(19) + "CLASSIFICA DELLE COPPIE:" + sp(37));
    EXPECT_EQ(endOfCycle.rowText(20), sp(19) + "Premi ESC per tornare al Men\x97" + sp(32));
    EXPECT_EQ(endOfCycle.at(20, 20).colour, 6);
    for (int r : {21, 22, 23, 24, 25}) EXPECT_EQ(endOfCycle.rowText(r), sp(80)) << "row " << r;
    // 13th pause: the heading again, printed on row 24 and ended into row 23.
    const Grid& next = display.pauses[12].screen;
    EXPECT_EQ(next.rowText(23), sp(19) + "CLASSIFICA DELLE COPPIE:" + sp(37));
    EXPECT_EQ(next.at(23, 20).colour, 3);
    EXPECT_EQ(next.rowText(19), sp(19) + "Premi ESC per tornare al Men\x97" + sp(32));
    EXPECT_EQ(next.rowText(24), sp(80));
    EXPECT_EQ(next.rowText(25), sp(80));
}

struct ShowKeys {
    const char* what;
    std::vector<std::pair<std::string, double>> pauseKeys;
    std::vector<std::string> typedAhead;
    long endsAtPause;  // 0: never
};

const ShowKeys kShowKeys[] = {
    {"ESC on the first line", {{kEsc, 0}}, {}, 1},
    {"ESC while the sixth line is shown", {{kEsc, 5.5}}, {}, 6},
    {"two other keys ahead of ESC", {{"x", 0}}, {"y", kEsc}, 3},
    {"keys spread over the pauses", {{"a", 0.5}, {ext(59), 2.5}, {kEsc, 3.5}}, {}, 4},
    {"other keys only", {{"q", 0}, {"\r", 4}}, {" "}, 0},
};

TEST(ResultsShowKeys, EscEndsTheGameAtThePauseThatReadsIt) {
    for (const auto& c : kShowKeys) {
        SCOPED_TRACE(c.what);
        Show f;
        f.fillRankings(1, 1);
        for (const auto& [key, notBefore] : c.pauseKeys) f.display.pressDuringPause(key, notBefore);
        for (const auto& key : c.typedAhead) f.display.typeAhead(key);
        const bool ended = f.runShow(20);
        EXPECT_EQ(ended, c.endsAtPause != 0);
        EXPECT_EQ(f.display.isOpen(), !ended);
        if (ended) EXPECT_EQ(f.display.pauseCount, c.endsAtPause);
        else EXPECT_GE(f.display.pauseCount, 19);
    }
}

}  // namespace
