// Keys as the built program receives them, probed through name entry: every
// key but Enter and Backspace is added to the ten-column field as its codes,
// so the field shows what the game got (an extended key adds code 0, shown
// blank, and its scan code's glyph). Also: Backspace both ways, keys whose
// codes act on the screen, the bell, a lone ESC seen at once, and that
// nothing typed ever reaches the terminal as a control sequence.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/cp437_chart.h"
#include "pc/pc_key_chart.h"
#include "pc/pc_keys.h"
#include "terminal/setup_walk.h"
#include "terminal/tmux_session.h"

namespace {

using namespace std::chrono_literals;
using tmuxtest::Screen;
using tmuxtest::Session;

constexpr int kFieldFirst = 27;
constexpr int kFieldLast = 36;

// A field of ten codes, as name entry keeps it (a to z upper-cased, the
// second code of an extended key included), and how it shows.
struct Field {
    std::vector<int> codes = std::vector<int>(10, 32);
    void add(const std::vector<int>& more) {
        for (int c : more) codes.push_back(c >= 'a' && c <= 'z' ? c - 32 : c);
        codes.erase(codes.begin(), codes.end() - 10);
    }
    std::string shown() const {
        std::string s;
        for (int c : codes) s += c == 0 ? " " : kCp437Chart[static_cast<std::size_t>(c)];
        return s;
    }
};

class NameEntry : public ::testing::Test {
protected:
    std::optional<Session> game;

    // Starts a game and goes to the men's name screen.
    void startNames(int men) {
        if (!tmuxtest::haveTmux()) GTEST_SKIP() << "tmux is not installed";
        game.emplace();
        ASSERT_TRUE(tmuxtest::setupToNames(*game, men, 1));
    }
    std::string fieldOnScreen(int row) const { return game->screen().text(row, kFieldFirst, kFieldLast); }
    bool waitForField(int row, const std::string& shown) const {
        return game->waitFor([&](const Screen& s) { return s.text(row, kFieldFirst, kFieldLast) == shown; }, 3000ms);
    }
    // Accepts the name on the given row and waits for the next player's prompt.
    void nextPlayer(int number) {
        game->key("Enter");
        ASSERT_TRUE(game->waitForText("Nome n. " + std::to_string(number) + " :"));
    }
};

struct KeyCase {
    const char* key;     // tmux key name, or the characters typed
    bool typed;          // sent as characters (UTF-8) rather than as a key
    std::vector<int> codes;  // what the game receives; none: the key is dropped
};

// The codes of a PC key text, whose values the PC key table's own test
// checks against the PC keyboard's chart.
std::vector<int> codesOf(const std::string& text) {
    std::vector<int> codes;
    for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}
std::vector<int> pc(PcKey key) { return codesOf(pcchart::keyText(key)); }
std::vector<int> alt(char32_t ch) { return codesOf(pcchart::altText(ch)); }

// The PC keys each terminal key is; control characters by their ASCII
// codes. A key that gives nothing is followed by one that does, which shows
// it was dropped: had it given a key, the field would show it, or Enter,
// Backspace or a clear screen would have acted.
const std::vector<KeyCase> kGlyphKeys = {
    {"Up", false, pc(PcKey::Up)},      {"Down", false, pc(PcKey::Down)},   {"Left", false, pc(PcKey::Left)},
    {"Right", false, pc(PcKey::Right)}, {"Home", false, pc(PcKey::Home)},  {"End", false, pc(PcKey::End)},
    {"PPage", false, pc(PcKey::PageUp)}, {"NPage", false, pc(PcKey::PageDown)}, {"IC", false, pc(PcKey::Insert)},
    {"DC", false, pc(PcKey::Delete)},
    {"F1", false, pc(PcKey::F1)},   {"F2", false, pc(PcKey::F2)},   {"F3", false, pc(PcKey::F3)},
    {"F4", false, pc(PcKey::F4)},   {"F5", false, pc(PcKey::F5)},   {"F6", false, pc(PcKey::F6)},
    {"F7", false, pc(PcKey::F7)},   {"F8", false, pc(PcKey::F8)},   {"F9", false, pc(PcKey::F9)},
    {"F10", false, pc(PcKey::F10)}, {"F11", false, pc(PcKey::F11)}, {"F12", false, pc(PcKey::F12)},
    {"M-q", false, alt(U'q')},  {"M-z", false, alt(U'z')},  {"M-m", false, alt(U'm')},  {"M-P", false, alt(U'p')},
    {"M-1", false, alt(U'1')},  {"M-x", false, alt(U'x')},
    {"C-a", false, {1}},  {"C-b", false, {2}},  {"C-c", false, {3}},  {"C-d", false, {4}},  {"C-e", false, {5}},
    {"C-f", false, {6}},  {"C-n", false, {14}}, {"C-o", false, {15}}, {"C-p", false, {16}}, {"C-q", false, {17}},
    {"C-r", false, {18}}, {"C-s", false, {19}}, {"C-t", false, {20}}, {"C-u", false, {21}}, {"C-v", false, {22}},
    {"C-w", false, {23}}, {"C-x", false, {24}}, {"C-y", false, {25}}, {"C-z", false, {26}}, {"Escape", false, {27}},
    {"è", true, {138}},   {"é", true, {130}},   {"à", true, {133}},   {"ò", true, {149}},   {"ù", true, {151}},
    {"ì", true, {141}},   {"ç", true, {135}},   {"£", true, {156}},   {"§", true, {21}},    {"°", true, {248}},
    {"€", true, {}},      {"x", true, {'X'}},   // € is not in the PC set: nothing, then the next key as usual
    {"Ā", true, {}},      {"7", true, {'7'}},
    // Glyphs typed as text give their codes, but never those of the codes
    // that act when printed or read as keys (7 to 13, 27 to 31): ♪ is no
    // Enter, ◘ no Backspace, ♀ no clear screen, ← no ESC.
    {"☺", true, {1}},     {"♥", true, {3}},     {"♦", true, {4}},     {"♠", true, {6}},     {"►", true, {16}},
    {"♪", true, {}},      {"◘", true, {}},      {"♀", true, {}},      {"•", true, {}},      {"○", true, {}},
    {"◙", true, {}},      {"♂", true, {}},      {"←", true, {}},      {"∟", true, {}},      {"↔", true, {}},
    {"▲", true, {}},      {"▼", true, {}},      {"y", true, {'Y'}},
};

void PrintTo(const KeyCase& k, std::ostream* out) { *out << (k.typed ? "typed " : "key ") << k.key; }

TEST_F(NameEntry, EachKeyArrivesAsItsCodes) {
    startNames(1);
    Field field;
    for (const KeyCase& k : kGlyphKeys) {
        if (k.typed)
            game->type(k.key);
        else
            game->key(k.key);
        if (k.codes.empty()) continue;  // nothing to see; the next key shows it was dropped
        field.add(k.codes);
        if (!waitForField(3, field.shown())) {
            ADD_FAILURE() << ::testing::PrintToString(k) << ": field shows [" << fieldOnScreen(3) << "], expected ["
                          << field.shown() << "]";
            return;
        }
        EXPECT_TRUE(game->screen().contains("Nome n. 1 :")) << ::testing::PrintToString(k);
    }
    EXPECT_EQ(game->waitExit(0ms), -1);  // Ctrl-C, Ctrl-Z, Ctrl-\ and the rest were keys, not signals
}

TEST_F(NameEntry, BackspaceAsDelAndAsCtrlH) {
    startNames(1);
    struct Step {
        const char* key;
        const char* field;
    };
    const Step steps[] = {
        {"A", "         A"}, {"B", "        AB"}, {"BSpace", "         A"},
        {"C", "        AC"}, {"C-h", "         A"}, {"BSpace", "          "},
    };
    for (const Step& s : steps) {
        game->key(s.key);
        EXPECT_TRUE(waitForField(3, s.field)) << s.key << ": field shows [" << fieldOnScreen(3) << "]";
    }
}

TEST_F(NameEntry, LoneEscapeIsSeenAtOnce) {
    startNames(1);
    auto sent = tmuxtest::Clock::now();
    game->key("Escape");
    ASSERT_TRUE(waitForField(3, "         ←"));
    // Within the escape delay and the time to read the screen back; curses'
    // default delay alone would be a second.
    EXPECT_LT(tmuxtest::Clock::now() - sent, 500ms);
}

// Codes that the console carries out instead of drawing: what they do to the
// screen shows that they arrived.
TEST_F(NameEntry, KeysWhoseCodesActOnTheScreen) {
    startNames(5);
    // Tab (9): the field's blanks end at column 34, the tab runs to column 41.
    game->key("Tab");
    std::this_thread::sleep_for(300ms);  // nothing to see yet: keys typed ahead are thrown away
    game->key("X");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.text(3, 41, 41) == "X"; })) << game->screen().line(3);
    EXPECT_EQ(game->screen().text(3, 27, 40), std::string(14, ' '));
    nextPlayer(2);

    // Ctrl-\ (28) moves the cursor right without drawing: A B then the move
    // then C leaves the B of the previous showing in column 35.
    game->key("A");
    ASSERT_TRUE(waitForField(5, "         A"));
    game->key("B");
    ASSERT_TRUE(waitForField(5, "        AB"));
    game->key("C-\\");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.text(5, 34, 36) == "ABB"; })) << game->screen().line(5);
    game->key("C");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.text(5, 33, 36) == "ABBC"; })) << game->screen().line(5);
    EXPECT_EQ(game->waitExit(0ms), -1);  // Ctrl-\ was a key, not SIGQUIT
    nextPlayer(3);

    // Ctrl-G (7) rings the bell each time the field is shown.
    game->record();
    game->key("C-g");
    EXPECT_TRUE(game->waitFor([&](const Screen&) { return game->written().find('\a') != std::string::npos; }))
        << "no bell";
    game->stopRecording();
    nextPlayer(4);

    // Ctrl-J (10) ends the line: the next key lands in column 1 of row 10.
    game->key("C-j");
    std::this_thread::sleep_for(300ms);
    game->key("Q");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.text(10, 1, 1) == "Q"; })) << game->screen().line(10);
    nextPlayer(5);

    // Ctrl-L (12) blanks rows 1 to 24 and homes the cursor.
    game->key("C-l");
    ASSERT_TRUE(game->waitFor([](const Screen& s) {
        for (int r = 1; r <= 25; ++r)
            if (!s.line(r).empty()) return false;
        return true;
    }));
    game->key("Z");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.line(1) == "Z"; }));
}

// Problems in what the program wrote: anything but printable UTF-8, CR, LF,
// BS, TAB, BEL and complete escape sequences; SI only as part of an SGR
// sequence (curses' attribute reset sends it); no C1 controls.
std::string firstProblem(const std::string& out) {
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < out.size() ? static_cast<unsigned char>(out[k]) : static_cast<unsigned char>(0); };
    bool afterSgr = false;
    while (i < out.size()) {
        unsigned char b = at(i);
        if (b == 0x1b) {
            unsigned char n = at(i + 1);
            if (n == '[') {
                std::size_t j = i + 2;
                while (at(j) >= 0x30 && at(j) <= 0x3f) ++j;
                while (at(j) >= 0x20 && at(j) <= 0x2f) ++j;
                if (!(at(j) >= 0x40 && at(j) <= 0x7e)) return "unfinished control sequence at " + std::to_string(i);
                afterSgr = at(j) == 'm';
                i = j + 1;
                continue;
            }
            if ((n == '(' || n == ')') && at(i + 2) >= 0x30 && at(i + 2) <= 0x7e) {
                i += 3;
                continue;
            }
            if (n != 0 && std::string("=>78MDE").find(static_cast<char>(n)) != std::string::npos) {
                i += 2;
                continue;
            }
            return "unexpected escape sequence at " + std::to_string(i);
        }
        if (b == 0x0f && afterSgr) {
            afterSgr = false;
            ++i;
            continue;
        }
        afterSgr = false;
        if (b < 0x20 && b != '\a' && b != '\b' && b != '\t' && b != '\n' && b != '\r')
            return "control byte " + std::to_string(b) + " at " + std::to_string(i);
        if (b == 0x7f) return "DEL at " + std::to_string(i);
        if (b >= 0x80) {
            std::size_t start = i;
            char32_t c = tmuxtest::nextUtf8(out, i);
            if (c == 0xFFFD) return "bad UTF-8 at " + std::to_string(start);
            if (c >= 0x80 && c <= 0x9f) return "C1 control at " + std::to_string(start);
            continue;
        }
        ++i;
    }
    return "";
}

TEST_F(NameEntry, NothingTypedReachesTheTerminalAsControl) {
    startNames(1);
    std::string title = game->display("#{pane_title}");
    game->record();
    // Keys one at a time, each added to the name and shown: ESC ] 2 ; ... BEL
    // would set the window title and ESC [ ? 2 5 h show the cursor, were they
    // passed through.
    // Each key is taken in (the field written again, and nothing more coming)
    // before the next goes, so no key lands within the escape delay behind
    // an ESC, which would make the two one Alt key.
    // (tmux takes a lone ";" as the end of its command: "\\;" sends it.)
    const char* keys[] = {"Escape", "]", "2", "\\;", "H", "A", "C", "K", "C-g", "Escape", "[", "?", "2", "5", "h",
                          "C-n", "C-o", "C-a", "C-[", "C-k", "C-e", "C-r", "C-v", "C-x", "C-z", "C-_", "C-]", "C-^"};
    for (const char* key : keys) {
        const std::size_t before = game->written().size();
        game->key(key);
        ASSERT_TRUE(game->waitForWrite(before)) << key << " was not taken in";
        ASSERT_TRUE(game->waitForQuiet(100ms));
    }
    // And whole sequences typed at once, as a paste would send them; a last
    // key shows that all of it was taken in.
    std::size_t before = game->written().size();
    game->type("\x1b[?25h\x1b]2;HACKED\x07\x1b[2J\x1b" "c");
    ASSERT_TRUE(game->waitForWrite(before));
    ASSERT_TRUE(game->waitForQuiet());  // every part of the paste taken in or thrown away
    game->key("C-l");  // clears rows 1 to 24: what comes next is alone on the screen
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return !s.contains("INSERIMENTO"); }));
    game->key("Z");
    ASSERT_TRUE(game->waitFor([](const Screen& s) { return s.line(1) == "Z"; })) << game->screen().line(1);
    game->stopRecording();
    std::string out = game->written();
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(firstProblem(out), "");
    EXPECT_EQ(game->display("#{pane_title}"), title);
    EXPECT_EQ(game->display("#{alternate_on} #{cursor_flag}"), "1 0");
    EXPECT_EQ(game->waitExit(0ms), -1);
}

}  // namespace
