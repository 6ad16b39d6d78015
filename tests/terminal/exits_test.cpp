// Every way out of the built program gives the terminal back as it was: the
// main screen back (what the shell printed before is visible again), the
// cursor shown, the cursor keys and keypad in their normal modes, the whole
// screen as scroll region, attributes off, autowrap on, insert and origin
// mode off, no mouse reporting (the pane's own flags as they were before the
// program started) and the terminal modes (stty -g) unchanged; the shell's
// output afterwards scrolls the whole pane. ESC ends with status 0; a signal from
// outside ends the game promptly with the signal's own status; a terminal
// that cannot host the game is refused with one plain line on stderr before
// anything is drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/setup_walk.h"
#include "terminal/tmux_session.h"

namespace {

using namespace std::chrono_literals;
using tmuxtest::Options;
using tmuxtest::Session;

// The pane as the shell left it: main screen, cursor visible, keypad off,
// scroll region the whole pane, and (unless the window was resized, which
// makes tmux shift its main screen and the region follow the new size) every
// flag as before the program and the shell's lines where they were.
void expectRestored(const Session& game, bool linesInPlace = true) {
    EXPECT_TRUE(game.modesRestored()) << "stty -g before: " << game.file("before") << " after: " << game.file("after");
    EXPECT_EQ(game.display("#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}"), "0 1 0 0");
    EXPECT_EQ(game.display("#{scroll_region_upper} #{scroll_region_lower}"),
              "0 " + std::to_string(game.height() - 1));
    EXPECT_EQ(game.paneFlags(), tmuxtest::shellPaneFlags(game.height())) << tmuxtest::kPaneFlags;
    if (linesInPlace) {
        EXPECT_EQ(game.paneFlags(), game.flagsBefore()) << tmuxtest::kPaneFlags;
    }
    EXPECT_TRUE(game.waitForText("AFTER-MARK", 1000ms));
    if (!linesInPlace) return;
    auto screen = game.screen();
    EXPECT_EQ(screen.line(1), "BEFORE-MARK");
    EXPECT_EQ(screen.line(2), "AFTER-MARK");
}

TEST(Exit, EscapeInTheQuestionCountField) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.key("Escape");  // ignored by the men's question
    std::this_thread::sleep_for(150ms);  // an ESC with a key right behind it is Alt with that key
    game.key("1");
    ASSERT_TRUE(game.waitForText("Quante donne"));
    game.key("1");
    ASSERT_TRUE(game.waitForText("Risposta: 10"));
    // ← is the glyph of code 27: typed as text it is no ESC, and nothing else.
    game.type("←");
    EXPECT_EQ(game.waitExit(400ms), -1) << "the typed glyph of code 27 ended the game";
    game.key("Escape");
    EXPECT_EQ(game.waitExit(), 0);
    EXPECT_EQ(game.errors(), "");
    expectRestored(game);
}

struct SignalCase {
    int signal;
    std::string name;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << "SIG" << c.name << " (" << c.signal << ")"; }

class Signals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Signals, EndPromptlyWithTheirStatusAndRestore) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.key("2");
    ASSERT_TRUE(game.waitForText("Quante donne"));  // the game is waiting for a key, terminal in raw mode
    pid_t pid = game.programPid();
    ASSERT_GT(pid, 0);
    auto sent = tmuxtest::Clock::now();
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    EXPECT_EQ(game.waitExit(3000ms), tmuxtest::statusAfterSignal(GetParam().signal));
    EXPECT_LT(tmuxtest::Clock::now() - sent, 2000ms);
    expectRestored(game);
}

// Every signal whose default action ends the process (signal(7)): each ends
// the game with its own status, the terminal given back. SIGKILL cannot be
// caught, so it is not here.
INSTANTIATE_TEST_SUITE_P(FromOutside, Signals,
                         ::testing::Values(SignalCase{SIGTERM, "TERM"}, SignalCase{SIGHUP, "HUP"},
                                           SignalCase{SIGINT, "INT"}, SignalCase{SIGQUIT, "QUIT"},
                                           SignalCase{SIGABRT, "ABRT"}, SignalCase{SIGPIPE, "PIPE"},
                                           SignalCase{SIGALRM, "ALRM"}, SignalCase{SIGUSR1, "USR1"},
                                           SignalCase{SIGUSR2, "USR2"}, SignalCase{SIGPROF, "PROF"},
                                           SignalCase{SIGVTALRM, "VTALRM"}, SignalCase{SIGXCPU, "XCPU"},
                                           SignalCase{SIGXFSZ, "XFSZ"}, SignalCase{SIGIO, "IO"},
                                           SignalCase{SIGPWR, "PWR"}, SignalCase{SIGSTKFLT, "STKFLT"},
                                           SignalCase{SIGTRAP, "TRAP"}, SignalCase{SIGSYS, "SYS"},
                                           SignalCase{SIGILL, "ILL"}, SignalCase{SIGFPE, "FPE"},
                                           SignalCase{SIGSEGV, "SEGV"}, SignalCase{SIGBUS, "BUS"}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// The real-time signals, SIGRTMIN to SIGRTMAX, all end the process by default.
std::vector<SignalCase> realTimeSignals() {
    std::vector<SignalCase> cases;
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        cases.push_back({sig, sig == SIGRTMAX ? "RTMAX" : "RTMIN" + (sig == SIGRTMIN ? "" : "+" + std::to_string(sig - SIGRTMIN))});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RealTime, Signals, ::testing::ValuesIn(realTimeSignals()), [](const auto& testInfo) {
    std::string name = testInfo.param.name;
    if (std::size_t plus = name.find('+'); plus != std::string::npos) name[plus] = '_';
    return name;
});

TEST(Exit, SignalDuringNameEntry) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(tmuxtest::setupToNames(game, 1, 1));
    game.type("m");
    ASSERT_TRUE(game.waitFor([](const tmuxtest::Screen& s) { return s.text(3, 36, 36) == "M"; }));
    ASSERT_EQ(kill(game.programPid(), SIGTERM), 0);
    EXPECT_EQ(game.waitExit(3000ms), 128 + SIGTERM);
    expectRestored(game);
}

TEST(Exit, AbortAfterTheTerminalGrew) {
    SKIP_WITHOUT_TMUX();
    Session game;
    ASSERT_TRUE(game.waitForText("Quanti uomini"));
    game.tmux({"resize-window", "-t", "game", "-x", "100", "-y", "30"});
    ASSERT_TRUE(game.waitFor([](const tmuxtest::Screen& s) { return s.text(7, 41, 46) == "Quanti"; }));
    ASSERT_EQ(kill(game.programPid(), SIGABRT), 0);
    EXPECT_EQ(game.waitExit(3000ms), 128 + SIGABRT);
    expectRestored(game, false);  // the scroll region is the whole grown window
}

// The scroll region last set in the bytes written ("top;bottom", 1-based), or "".
std::string lastRegionSet(const std::string& written) {
    std::string last;
    for (std::size_t at = written.find("\x1b["); at != std::string::npos; at = written.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < written.size() && (std::isdigit(static_cast<unsigned char>(written[end])) || written[end] == ';'))
            ++end;
        const std::string numbers = written.substr(at + 2, end - at - 2);
        if (end < written.size() && written[end] == 'r' && numbers.find(';') != std::string::npos) last = numbers;
    }
    return last;
}

// A way out of a game, and where in the game it is taken: ESC (signal 0) or
// a signal from outside, in a pane of a size.
struct WayOut {
    const char* name;
    int columns, rows;
    tmuxtest::Stage stage;
    int signal;
};

void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name << " (" << w.columns << " x " << w.rows << ")"; }

class WaysOutOfAGame : public ::testing::TestWithParam<WayOut> {};

// After the way out the pane's flags are those it had before the program, the
// last scroll region the terminal was sent is the whole pane, and the shell's
// own output afterwards scrolls the whole pane: `seq 1 40` leaves 40 on the
// row above the last and nothing frozen at the top.
TEST_P(WaysOutOfAGame, GiveThePaneBackAsItWas) {
    SKIP_WITHOUT_TMUX();
    const WayOut& w = GetParam();
    Options options;
    options.columns = w.columns;
    options.rows = w.rows;
    options.recordFromStart = true;
    options.afterwards = "seq 1 40";
    Session game(options);
    ASSERT_TRUE(tmuxtest::walkTo(game, w.stage));
    const std::string during = game.paneFlags();
    if (w.stage == tmuxtest::Stage::ResultsScrolled) {
        // The grid's rows 1 to 24 scroll inside a region of their own.
        const int top = (w.rows - 25) / 2;
        EXPECT_EQ(game.display("#{scroll_region_upper} #{scroll_region_lower}"),
                  std::to_string(top) + " " + std::to_string(top + 23));
    }
    if (w.signal == 0) {
        game.key("Escape");
    } else {
        ASSERT_EQ(kill(game.programPid(), w.signal), 0);
    }
    EXPECT_EQ(game.waitExit(5000ms), w.signal == 0 ? 0 : tmuxtest::statusAfterSignal(w.signal));
    if (w.signal == 0) {
        EXPECT_EQ(game.errors(), "");
    }
    std::cout << "pane flags (" << tmuxtest::kPaneFlags << "), " << w.name << " " << w.columns << "x" << w.rows
              << ": before [" << game.flagsBefore() << "] in game [" << during << "] after [" << game.paneFlags()
              << "]\n";
    expectRestored(game);
    ASSERT_TRUE(game.waitFor([&](const tmuxtest::Screen&) { return game.written().find("AFTER-MARK") != std::string::npos; }));
    EXPECT_EQ(lastRegionSet(game.written()), "1;" + std::to_string(w.rows));

    ASSERT_TRUE(game.then());
    const tmuxtest::Screen after = game.screen();
    EXPECT_EQ(after.line(1), std::to_string(42 - w.rows));
    EXPECT_EQ(after.line(w.rows - 1), "40");
    EXPECT_EQ(after.line(w.rows), "");
}

using tmuxtest::Stage;

INSTANTIATE_TEST_SUITE_P(
    Game, WaysOutOfAGame,
    ::testing::Values(WayOut{"EscInTheCountField", 80, 25, Stage::CountField, 0},
                      WayOut{"EscInTheCountField100x30", 100, 30, Stage::CountField, 0},
                      WayOut{"IntInTheCountField100x30", 100, 30, Stage::CountField, SIGINT},
                      WayOut{"TermInTheNames100x30", 100, 30, Stage::Names, SIGTERM},
                      WayOut{"Usr1AtTheGroupOpening", 80, 25, Stage::GroupOpening, SIGUSR1},
                      WayOut{"QuitAtAQuestion", 80, 25, Stage::Question, SIGQUIT},
                      WayOut{"EscInTheAnalysis100x30", 100, 30, Stage::Analysis, 0},
                      WayOut{"EscInTheResults", 80, 25, Stage::Results, 0},
                      WayOut{"HupInTheResults100x30", 100, 30, Stage::Results, SIGHUP},
                      WayOut{"EscInTheScrolledResults", 80, 25, Stage::ResultsScrolled, 0},
                      WayOut{"EscInTheScrolledResults100x30", 100, 30, Stage::ResultsScrolled, 0},
                      WayOut{"TermInTheScrolledResults", 80, 25, Stage::ResultsScrolled, SIGTERM},
                      WayOut{"IntInTheScrolledResults100x30", 100, 30, Stage::ResultsScrolled, SIGINT},
                      WayOut{"HupInTheScrolledResults", 80, 25, Stage::ResultsScrolled, SIGHUP},
                      WayOut{"SegvInTheScrolledResults100x30", 100, 30, Stage::ResultsScrolled, SIGSEGV},
                      WayOut{"AbrtInTheScrolledResults", 80, 25, Stage::ResultsScrolled, SIGABRT}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct Refusal {
    const char* name;
    Options options;
    const char* reason;  // part of the one line on stderr
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name << " (" << r.options.columns << " x " << r.options.rows << ", TERM=" << r.options.term;
    if (!r.options.setup.empty()) *out << ", " << r.options.setup;
    if (!r.options.redirections.empty()) *out << ", " << r.options.redirections;
    *out << ")";
}

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithOneLineAndTheTerminalUntouched) {
    SKIP_WITHOUT_TMUX();
    const Refusal& r = GetParam();
    Options options = r.options;
    options.recordFromStart = true;
    Session game(options);
    EXPECT_EQ(game.waitExit(), 1);
    // Not one byte between the marks that the shell printed around the program.
    ASSERT_TRUE(game.waitFor([&](const tmuxtest::Screen&) { return game.written().find("AFTER-MARK") != std::string::npos; }));
    std::string written = game.written();
    std::size_t before = written.find("BEFORE-MARK\r\n");
    ASSERT_NE(before, std::string::npos) << written;
    EXPECT_EQ(written.substr(before + 13, written.find("AFTER-MARK") - before - 13), "");
    std::string err = game.errors();
    EXPECT_NE(err.find(r.reason), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
    expectRestored(game);  // nothing was drawn between the two marks
    if (r.options.redirections.find('>') != std::string::npos) {
        EXPECT_EQ(game.file("out"), "");
    }
}

Options sized(int columns, int rows) {
    Options o;
    o.columns = columns;
    o.rows = rows;
    return o;
}
Options withTerm(const char* term) {
    Options o;
    o.term = term;
    return o;
}
Options withSetup(const char* setup) {
    Options o;
    o.setup = setup;
    return o;
}
Options redirected(const char* redirections) {
    Options o;
    o.redirections = redirections;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Refused,
    ::testing::Values(Refusal{"Narrow", sized(79, 25), "the terminal is 79 x 25; the game needs at least 80 x 25"},
                      Refusal{"Short", sized(80, 24), "the terminal is 80 x 24; the game needs at least 80 x 25"},
                      Refusal{"Small", sized(40, 10), "the terminal is 40 x 10"},
                      Refusal{"InputRedirected", redirected("--terminal < /dev/null"), "standard input is not a terminal"},
                      Refusal{"OutputRedirected", redirected("--terminal > out"), "standard output is not a terminal"},
                      Refusal{"UnknownType", withTerm("no-such-terminal"), "unknown terminal type \"no-such-terminal\""},
                      Refusal{"DumbType", withTerm("dumb"), "cannot place the cursor"},
                      // A locale this system lacks, whose name says it is not UTF-8.
                      Refusal{"MissingLatin9Locale", withSetup("unset LC_ALL LC_CTYPE; export LANG=xx_YY.ISO-8859-15"),
                              "the locale's character set is ISO-8859-15; the game's screens need UTF-8"},
                      Refusal{"SizeUnknown", withSetup("stty rows 0 cols 0"),
                              "the terminal does not tell its size (it reports 0 x 0; 80 x 25 needed)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A locale in another character set than UTF-8 is a terminal that would
// show the game's glyphs as garbage: refused with one line, in that set
// (Latin-1 here), nothing drawn. With no locale chosen (POSIX), the game
// draws in UTF-8 as ever. The Latin-1 locale is made with localedef into a
// folder of the test's own.
TEST(Exit, ALatin1LocaleIsRefusedInItsOwnCharacterSet) {
    SKIP_WITHOUT_TMUX();
    if (tmuxtest::run({"localedef", "--help"}).status != 0) GTEST_SKIP() << "localedef is not installed (libc-bin)";
    if (!std::filesystem::exists("/usr/share/i18n/locales/it_IT"))
        GTEST_SKIP() << "the locale sources are not installed (locales)";
    char pattern[] = "/tmp/amori-locale-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    tmuxtest::run({"localedef", "-i", "it_IT", "-f", "ISO-8859-1", folder + "/it_IT.ISO-8859-1"});
    ASSERT_TRUE(std::filesystem::exists(folder + "/it_IT.ISO-8859-1")) << "localedef made no locale";
    Options options;
    options.recordFromStart = true;
    options.setup = "unset LC_ALL LC_CTYPE LANGUAGE; export LOCPATH=" + tmuxtest::quoted(folder) + " LANG=it_IT.ISO-8859-1";
    {
        Session game(options);
        EXPECT_EQ(game.waitExit(), 1);
        ASSERT_TRUE(game.waitFor([&](const tmuxtest::Screen&) { return game.written().find("AFTER-MARK") != std::string::npos; }));
        const std::string written = game.written();
        const std::size_t before = written.find("BEFORE-MARK\r\n");
        ASSERT_NE(before, std::string::npos) << written;
        EXPECT_EQ(written.substr(before + 13, written.find("AFTER-MARK") - before - 13), "");
        EXPECT_EQ(game.errors(), "amoricompatibilimetro: il set di caratteri della localizzazione \xe8 ISO-8859-1; "
                                 "il gioco disegna in UTF-8\n");
        expectRestored(game);
    }
    options.recordFromStart = false;
    options.setup = "unset LC_ALL LC_CTYPE LANGUAGE; export LANG=POSIX";
    {
        Session game(options);
        EXPECT_TRUE(game.waitForText("Quanti uomini"));
        EXPECT_TRUE(game.waitForText("▓▒░ AMORICOMPATIBILIMETRO ░▒▓"));
    }
    std::filesystem::remove_all(folder);
}

TEST(Exit, NeitherStreamATerminal) {
    // No tmux needed: standard input from /dev/null, output into a pipe.
    auto result = tmuxtest::run({AMORI_BINARY});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
}

}  // namespace
