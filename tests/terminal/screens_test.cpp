// The built program's first screens as a terminal shows them: the title box's
// shade characters, the setup questions and the name screens' headers, each
// text in its PC colour, on a 256-colour and on an 8-colour terminal; the grid
// centred in a larger window; a window shrunk while playing and enlarged again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using tmuxtest::Options;
using tmuxtest::Screen;
using tmuxtest::Session;
using namespace std::chrono_literals;

// PC colour numbers as the two terminals number them: 256 colours use the
// palette's fixed entries, 8 colours the ANSI order with bold for the bright half.
struct Shown {
    int fg;
    bool bold;
};
struct Terminal {
    const char* term;
    Shown (*colour)(int pc);
};
Shown fixed256(int pc) {
    const int table[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    return {table[pc], false};
}
Shown ansi8(int pc) {
    const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return {table[pc & 7], pc >= 8};
}

struct Expected {
    int row, column;
    std::string text;
    int pc;  // PC colour of the text
};

struct Stage {
    const char* key;   // pressed first ("" for none)
    std::string waitFor;
    std::vector<Expected> rows;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::vector<Stage> stages() {
    const std::string dark = "▓", mid = "▒", light = "░";
    const std::string row7 = repeat(dark, 29);
    const std::string row8 = dark + repeat(mid, 27) + dark;
    const std::string row9 = dark + mid + repeat(light, 25) + mid + dark;
    const std::string row10 = dark + mid + light + std::string(23, ' ') + light + mid + dark;
    const std::string row11 = dark + mid + light + " AMORICOMPATIBILIMETRO " + light + mid + dark;
    return {
        {"", "Quanti uomini",
         {{5, 31, "Quanti uomini ? (1-9)", 3},
          {7, 26, row7, 4}, {8, 26, row8, 4}, {9, 26, row9, 4}, {10, 26, row10, 4}, {11, 26, row11, 4},
          {12, 26, row10, 4}, {13, 26, row9, 4}, {14, 26, row8, 4}, {15, 26, row7, 4}}},
        {"1", "Uomini: 1", {{5, 30, "      Uomini: 1       ", 3}, {17, 31, "Quante donne ? (1-9)", 5}}},
        {"2", "Donne: 2",
         {{17, 30, "      Donne: 2        ", 5},
          {19, 15, "Quante domande a testa devo fare ?  (min.  3, max 21)", 6},
          {20, 36, "Risposta: 10", 6}}},
        {"Enter", "INSERIMENTO NOMI UOMINI.",
         {{1, 17, "AMORICOMPATIBILIMETRO: ", 8}, {1, 40, "INSERIMENTO NOMI UOMINI.", 3}, {3, 15, "Nome n. 1 : ", 3}}},
        {"Enter", "INSERIMENTO NOMI DONNE.",
         {{1, 17, "AMORICOMPATIBILIMETRO: ", 8}, {1, 40, "INSERIMENTO NOMI DONNE. ", 5}, {3, 15, "Nome n. 1 : ", 5}}},
    };
}

int columnsOf(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

class FirstScreens : public ::testing::TestWithParam<Terminal> {};

TEST_P(FirstScreens, TextsGlyphsAndColours) {
    SKIP_WITHOUT_TMUX();
    const Terminal& t = GetParam();
    Options options;
    options.term = t.term;
    Session game(options);
    for (const Stage& stage : stages()) {
        if (*stage.key) game.key(stage.key);
        ASSERT_TRUE(game.waitForText(stage.waitFor)) << stage.waitFor;
        Screen screen = game.screen();
        for (const Expected& e : stage.rows) {
            int last = e.column + columnsOf(e.text) - 1;
            EXPECT_EQ(screen.text(e.row, e.column, last), e.text) << "row " << e.row;
            Shown want = t.colour(e.pc);
            for (int c = e.column; c <= last; ++c) {
                if (screen.at(e.row, c).ch == U' ') continue;
                EXPECT_EQ(screen.at(e.row, c).fg, want.fg) << "row " << e.row << " column " << c;
                EXPECT_EQ(screen.at(e.row, c).bold, want.bold) << "row " << e.row << " column " << c;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, FirstScreens,
                         ::testing::Values(Terminal{"tmux-256color", fixed256}, Terminal{"screen", ansi8}),
                         [](const auto& testInfo) { return std::string(testInfo.param.term[0] == 't' ? "Colours256" : "Colours8"); });

TEST(Window, LargerWindowShowsTheGridCentred) {
    SKIP_WITHOUT_TMUX();
    Options options;
    options.columns = 100;
    options.rows = 30;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    Screen screen = game.screen();
    // (100 - 80) / 2 = 10 columns and (30 - 25) / 2 = 2 rows of margin.
    EXPECT_EQ(screen.text(7, 41, 61), "Quanti uomini ? (1-9)");
    EXPECT_EQ(screen.text(9, 36, 36), "▓");
    EXPECT_EQ(screen.text(13, 36, 64), "▓▒░ AMORICOMPATIBILIMETRO ░▒▓");
    for (int r : {1, 2, 28, 29, 30}) EXPECT_EQ(screen.line(r), "") << "row " << r;
}

TEST(Window, ShrunkThenEnlargedKeepsTheGameAndRedraws) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.tmux({"resize-window", "-t", "game", "-x", "70", "-y", "20"});
    ASSERT_TRUE(game.waitForText("Window too small"));
    EXPECT_FALSE(game.screen().contains("AMORICOMPATIBILIMETRO"));
    game.key("2");  // the game goes on while the window is small
    game.tmux({"resize-window", "-t", "game", "-x", "80", "-y", "25"});
    ASSERT_TRUE(game.waitForText("Quante donne"));
    Screen screen = game.screen();
    EXPECT_EQ(screen.line(1), "");
    EXPECT_EQ(screen.line(5), "                                   Uomini: 2");
    EXPECT_EQ(screen.text(11, 26, 54), "▓▒░ AMORICOMPATIBILIMETRO ░▒▓");
    EXPECT_EQ(screen.line(17), "                              Quante donne ? (1-9)");
    EXPECT_EQ(game.waitExit(0ms), -1);  // still running
}

}  // namespace
