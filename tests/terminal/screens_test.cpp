// The built program's first screens as a terminal shows them, compared cell
// by cell with the game's own grid: the title box's shade characters, the
// setup questions and the name screens' headers, each text in its PC colour,
// on a 256-colour, an 8-colour and a colourless terminal; the grid centred in
// a larger window; a window shrunk while playing and enlarged again.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/screens.h"
#include "terminal/setup_walk.h"
#include "terminal/shown_grid.h"
#include "terminal/tmux_session.h"

namespace {

using tmuxtest::Options;
using tmuxtest::Screen;
using tmuxtest::Session;
using namespace std::chrono_literals;

using tmuxtest::Shown;
using tmuxtest::differences;
using tmuxtest::fixed256;
using tmuxtest::ansi8;
using tmuxtest::mono;
const std::vector<std::string> kNone;

struct Terminal {
    const char* name;
    const char* term;
    Shown (*colour)(int pc);
};

void PrintTo(const Terminal& t, std::ostream* out) { *out << t.name << " (TERM=" << t.term << ")"; }

// The first screens, each reached by one more key, shown once the text
// waited for appears: compared with the game's own grid after the same keys.
struct Stage {
    const char* key;  // tmux's name for it ("" for none)
    std::string waitFor;
    std::vector<std::string> keys;  // the keys so far, as the game reads them
};

std::vector<Stage> stages() {
    return {
        {"", "Quanti uomini", {}},
        {"1", "Uomini: 1", {"1"}},
        {"2", "Donne: 2", {"1", "2"}},
        {"Enter", "INSERIMENTO NOMI UOMINI.", {"1", "2", "\r"}},
        {"Enter", "INSERIMENTO NOMI DONNE.", {"1", "2", "\r", "\r"}},
    };
}

class FirstScreens : public ::testing::TestWithParam<Terminal> {};

TEST_P(FirstScreens, TextsGlyphsAndColours) {
    SKIP_WITHOUT_TMUX();
    const Terminal& t = GetParam();
    Options options;
    options.term = t.term;
    options.recordFromStart = true;
    Session game(options);
    for (const Stage& stage : stages()) {
        if (*stage.key) game.key(stage.key);
        ASSERT_TRUE(game.waitForText(stage.waitFor)) << stage.waitFor;
        EXPECT_EQ(differences(game.screen(), screenAfter(stage.keys), t.colour), kNone) << stage.waitFor;
        EXPECT_FALSE(game.screen().contains("$<")) << "padding shown as text";
    }
    // Terminfo padding ("$<5>") is a delay, never text to write.
    EXPECT_EQ(game.written().find("$<"), std::string::npos);
}

// vt100 and vt102 have no colours and pad their strings ("$<5>").
INSTANTIATE_TEST_SUITE_P(Terminals, FirstScreens,
                         ::testing::Values(Terminal{"Colours256", "tmux-256color", fixed256},
                                           Terminal{"Colours8", "screen", ansi8}, Terminal{"Vt100", "vt100", mono},
                                           Terminal{"Vt102", "vt102", mono}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Terminals whose strings carry padding, and no alternate screen: the first
// screen whole, ESC in the question count field, and the terminal given back
// (its modes, the cursor, keypad mode and scroll region; the last picture stays).
class PaddedTerminals : public ::testing::TestWithParam<Terminal> {};

TEST_P(PaddedTerminals, FirstScreenThenEscapeWithoutPaddingAsText) {
    SKIP_WITHOUT_TMUX();
    Options options;
    options.term = GetParam().term;
    options.recordFromStart = true;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    EXPECT_EQ(differences(game.screen(), titleScreen()), kNone);
    ASSERT_TRUE(tmuxtest::answerCounts(game, 1, 1));
    EXPECT_FALSE(game.screen().contains("$<"));
    game.key("Escape");
    EXPECT_EQ(game.waitExit(), 0);
    ASSERT_TRUE(game.waitForText("AFTER-MARK"));
    EXPECT_EQ(game.written().find("$<"), std::string::npos);
    EXPECT_TRUE(game.modesRestored());
    EXPECT_EQ(game.display("#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}"), "0 1 0 0");
    EXPECT_EQ(game.display("#{scroll_region_upper} #{scroll_region_lower}"), "0 24");
}

INSTANTIATE_TEST_SUITE_P(Terminals, PaddedTerminals,
                         ::testing::Values(Terminal{"Vt100", "vt100", mono}, Terminal{"Vt102", "vt102", mono}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TerminalSize, LargerTerminalShowsTheGridCentred) {
    SKIP_WITHOUT_TMUX();
    Options options;
    options.columns = 100;
    options.rows = 30;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    Screen screen = game.screen();
    // (100 - 80) / 2 = 10 columns and (30 - 25) / 2 = 2 rows of margin.
    EXPECT_EQ(differences(screen, titleScreen(), nullptr, 2, 10), kNone);
    EXPECT_EQ(screen.text(7, 41, 61), "Quanti uomini ? (1-9)");
    for (int r : {1, 2, 28, 29, 30}) EXPECT_EQ(screen.line(r), "") << "row " << r;
    for (int r = 3; r <= 27; ++r) {
        EXPECT_EQ(screen.text(r, 1, 10), std::string(10, ' ')) << "row " << r;
        EXPECT_EQ(screen.text(r, 91, 100), std::string(10, ' ')) << "row " << r;
    }
}

TEST(TerminalSize, ShrunkThenEnlargedKeepsTheGameAndRedraws) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.tmux({"resize-window", "-t", "game", "-x", "70", "-y", "20"});
    ASSERT_TRUE(game.waitForText("Finestra troppo piccola"));
    EXPECT_FALSE(game.screen().contains("AMORICOMPATIBILIMETRO"));
    game.key("2");  // the game goes on while the window is small
    game.tmux({"resize-window", "-t", "game", "-x", "80", "-y", "25"});
    ASSERT_TRUE(game.waitForText("Quante donne"));
    EXPECT_EQ(differences(game.screen(), screenAfter({"2"})), kNone);
    EXPECT_EQ(game.waitExit(0ms), -1);  // still running
}

// The screen after "2" for the men, whole: the title box, the men's count
// and the women's question, every other cell blank.
void expectWholeAfterTwoMen(const Screen& screen) { EXPECT_EQ(differences(screen, screenAfter({"2"})), kNone); }

bool showsQuestionForWomen(const Screen& s) { return s.contains("Quante donne ? (1-9)") && s.contains("Uomini: 2"); }

// Stopped (Ctrl-Z, or SIGTSTP from elsewhere), the game gives the terminal
// back to the shell; brought back with fg, it takes it again and draws the
// whole grid, not only what changed since.
TEST(Suspend, StopThenForegroundDrawsTheWholeGridAgain) {
    SKIP_WITHOUT_TMUX();
    Options options;
    options.jobControl = true;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.key("2");
    ASSERT_TRUE(game.waitForText("Quante donne"));
    const std::string modes = game.display("#{alternate_on} #{cursor_flag}");
    EXPECT_EQ(modes, "1 0");
    ASSERT_EQ(kill(game.programPid(), SIGTSTP), 0);
    ASSERT_TRUE(game.waitForText("STOPPED-MARK"));
    EXPECT_EQ(game.file("stopped"), game.file("before")) << "the terminal modes were not given back";
    EXPECT_EQ(game.display("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");

    game.resume();
    ASSERT_TRUE(game.waitFor(showsQuestionForWomen)) << game.screen().line(17);
    expectWholeAfterTwoMen(game.screen());
    EXPECT_EQ(game.display("#{alternate_on} #{cursor_flag}"), modes);
    game.key("3");  // raw mode again: a key without Enter
    ASSERT_TRUE(game.waitForText("Donne: 3"));
    EXPECT_EQ(game.waitExit(0ms), -1);

    // A second time, and then ESC ends the game as usual.
    ASSERT_EQ(kill(game.programPid(), SIGTSTP), 0);
    ASSERT_TRUE(game.waitFor([](const Screen& s) { return s.contains("STOPPED-MARK") && !s.contains("Donne: 3"); }));
    game.resume();
    ASSERT_TRUE(game.waitForText("Risposta: 10"));
    game.key("Escape");
    EXPECT_EQ(game.waitExit(), 0);
    EXPECT_TRUE(game.modesRestored());
}

// Let go on in the background (bg), the game does not touch the terminal,
// which is the shell's: it stops again until brought to the foreground.
TEST(Suspend, InTheBackgroundStopsAgainUntilForeground) {
    SKIP_WITHOUT_TMUX();
    Options options;
    options.jobControl = true;
    options.recordFromStart = true;
    Session game(options);
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.key("2");
    ASSERT_TRUE(game.waitForText("Quante donne"));
    ASSERT_EQ(kill(game.programPid(), SIGTSTP), 0);
    ASSERT_TRUE(game.waitForText("STOPPED-MARK"));
    game.resume("bg");
    // Stopped again: the shell sees it, and the game wrote nothing meanwhile.
    ASSERT_TRUE(game.waitFor([&](const Screen&) { return game.written().find("BACKGROUND-MARK") != std::string::npos; }));
    ASSERT_TRUE(game.waitFor([&](const Screen&) {
        const std::string written = game.written();
        return written.find("STOPPED-MARK", written.find("BACKGROUND-MARK")) != std::string::npos;
    })) << "not stopped again";
    const std::string written = game.written();
    EXPECT_EQ(written.substr(written.rfind("BACKGROUND-MARK")), "BACKGROUND-MARK\r\nSTOPPED-MARK\r\n");
    EXPECT_FALSE(game.screen().contains("Quante donne"));
    game.resume();
    ASSERT_TRUE(game.waitFor(showsQuestionForWomen)) << game.screen().line(17);
    expectWholeAfterTwoMen(game.screen());
    game.key("3");
    ASSERT_TRUE(game.waitForText("Donne: 3"));
}

// Stopped by SIGSTOP, which cannot be caught, while someone else changes the
// terminal's modes and screen: SIGCONT alone makes the game take the terminal
// again and draw the whole grid.
TEST(Suspend, ContinueAloneTakesTheTerminalAgainAndDrawsTheWholeGrid) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.key("2");
    ASSERT_TRUE(game.waitForText("Quante donne"));
    const pid_t pid = game.programPid();
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    const std::string tty = game.paneTty();
    ASSERT_EQ(tmuxtest::run({"stty", "-F", tty, "sane"}).status, 0);
    {
        std::ofstream terminal(tty);
        terminal << "\x1b[2J\x1b[HSCRIBBLE" << std::flush;
    }
    ASSERT_TRUE(game.waitForText("SCRIBBLE"));
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    ASSERT_TRUE(game.waitFor([](const Screen& s) { return showsQuestionForWomen(s) && !s.contains("SCRIBBLE"); }))
        << game.screen().line(1);
    expectWholeAfterTwoMen(game.screen());
    game.key("3");  // raw mode again: a key without Enter
    ASSERT_TRUE(game.waitForText("Donne: 3"));
}

// The notice that replaces the grid in a window too small for it: whole, in
// Italian, at any width; the longest wording that fits, the size never cut.
struct NoticeCase {
    int columns, rows;
    std::vector<std::string> lines;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.columns << " x " << c.rows; }

class SmallTerminal : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(SmallTerminal, ShowsTheWholeNoticeInItalian) {
    SKIP_WITHOUT_TMUX();
    const NoticeCase& c = GetParam();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.tmux({"resize-window", "-t", "game", "-x", std::to_string(c.columns), "-y", std::to_string(c.rows)});
    ASSERT_TRUE(game.waitFor([&](const Screen& s) { return s.width == c.columns && s.line(1) == c.lines[0]; }))
        << game.screen().line(1);
    Screen screen = game.screen();
    for (std::size_t r = 1; r <= static_cast<std::size_t>(c.rows); ++r) {
        const std::string want = r <= c.lines.size() ? c.lines[r - 1] : "";
        EXPECT_EQ(screen.line(static_cast<int>(r)), want) << "row " << r;
    }
}

// Wrapped by hand: a word goes to the next line when it and the blank before
// it would pass the last column.
INSTANTIATE_TEST_SUITE_P(
    Widths, SmallTerminal,
    ::testing::Values(NoticeCase{79, 25, {"Finestra troppo piccola: ingrandiscila ad almeno 80 x 25."}},
                      NoticeCase{40, 20, {"Finestra troppo piccola: ingrandiscila", "ad almeno 80 x 25."}},
                      NoticeCase{20, 10, {"Finestra troppo", "piccola:", "ingrandiscila ad", "almeno 80 x 25."}},
                      NoticeCase{12, 6, {"Finestra", "troppo", "piccola:", "servono", "80 x 25."}},
                      NoticeCase{40, 1, {"Servono 80 x 25."}}, NoticeCase{7, 3, {"80 x 25"}},
                      NoticeCase{3, 3, {"80", "x", "25"}}),
    [](const auto& testInfo) {
        return "Columns" + std::to_string(testInfo.param.columns) + "Rows" + std::to_string(testInfo.param.rows);
    });

}  // namespace
