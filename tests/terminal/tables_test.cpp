// The terminal's pure mappings, each walked whole against a table written
// here from the PC's own charts: code page 437 glyphs, PC colours on 8, 16
// and 256-colour terminals, and terminal keys as PC key texts (scan code set
// 1); and its pure string work: bytes read from the terminal as keys,
// terminfo strings without their padding, the small-window notice.
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_colours.h"
#include "pc/cp437.h"
#include "pc/key_bytes.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_notice.h"
#include "terminal/terminal_terminfo.h"
#include "terminal/cp437_chart.h"
#include "terminal/tmux_session.h"

namespace {

using tmuxtest::appendUtf8;
using tmuxtest::nextUtf8;

std::string utf8(char32_t c) {
    std::string s;
    appendUtf8(s, c);
    return s;
}

char32_t decoded(const char* s) {
    std::string text(s);
    std::size_t i = 0;
    return nextUtf8(text, i);
}

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

TEST(Cp437, EveryCodeShowsItsChartGlyph) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(utf8(cp437Glyph(static_cast<std::uint8_t>(code))), kCp437Chart[static_cast<std::size_t>(code)])
            << "code " << code;
}

TEST(Cp437, TypedCharactersGiveTheirCodes) {
    // Every glyph of the chart but the blanks types as its own code.
    for (int code = 1; code < 255; ++code)
        EXPECT_EQ(cp437FromUnicode(decoded(kCp437Chart[static_cast<std::size_t>(code)])), code) << "code " << code;
    EXPECT_EQ(cp437FromUnicode(U' '), 32);
    EXPECT_EQ(cp437FromUnicode(U'\u00A0'), 255);  // no-break space
    // Characters the PC set lacks.
    for (char32_t missing : {U'\u20AC', U'\u0100', U'\u0151', U'\u4E2D', U'\u2603', U'\u00C0', U'\U0001F600'})
        EXPECT_EQ(cp437FromUnicode(missing), -1) << static_cast<unsigned>(missing);
}

TEST(Colours, PcColoursOnEachKindOfTerminal) {
    struct Row {
        const char* name;
        int fixed256;   // nearest fixed entry of the 256-colour palette
        int ansi16;     // ANSI number on a 16-colour terminal
        int ansi8;      // and on an 8-colour one, bright by bold
        bool bold8;
    };
    // PC palette levels 0/170 (and 85/255 for the bright half); the 256-colour
    // cube has levels 0,95,135,175,215,255 from 16 and the grey ramp 8+10k from 232.
    const Row rows[16] = {
        {"black", 16, 0, 0, false},          {"blue", 19, 4, 4, false},
        {"green", 34, 2, 2, false},          {"cyan", 37, 6, 6, false},
        {"red", 124, 1, 1, false},           {"magenta", 127, 5, 5, false},
        {"brown", 130, 3, 3, false},         {"light grey", 248, 7, 7, false},
        {"dark grey", 240, 8, 0, true},      {"light blue", 63, 12, 4, true},
        {"light green", 83, 10, 2, true},    {"light cyan", 87, 14, 6, true},
        {"light red", 203, 9, 1, true},      {"light magenta", 207, 13, 5, true},
        {"yellow", 227, 11, 3, true},        {"white", 231, 15, 7, true},
    };
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(rows[pc].name);
        EXPECT_EQ(terminalColour(pc, 256).index, rows[pc].fixed256);
        EXPECT_FALSE(terminalColour(pc, 256).bold);
        EXPECT_EQ(terminalColour(pc, 16).index, rows[pc].ansi16);
        EXPECT_FALSE(terminalColour(pc, 16).bold);
        EXPECT_EQ(terminalColour(pc, 8).index, rows[pc].ansi8);
        EXPECT_EQ(terminalColour(pc, 8).bold, rows[pc].bold8);
        EXPECT_EQ(terminalColour(pc, 0).index, -1);
        EXPECT_EQ(terminalColour(pc, 0).bold, rows[pc].bold8);
    }
    EXPECT_EQ(terminalBlack(256), 16);
    EXPECT_EQ(terminalBlack(16), 0);
    EXPECT_EQ(terminalBlack(8), 0);
}

TEST(Keys, CursesKeyCodes) {
    struct Row {
        int key;
        std::string text;
    };
    const std::vector<Row> rows = {
        {KEY_UP, ext(72)},     {KEY_DOWN, ext(80)},   {KEY_LEFT, ext(75)},     {KEY_RIGHT, ext(77)},
        {KEY_HOME, ext(71)},   {KEY_END, ext(79)},    {KEY_PPAGE, ext(73)},    {KEY_NPAGE, ext(81)},
        {KEY_IC, ext(82)},     {KEY_DC, ext(83)},
        // the keypad's own codes, numbers lock off: 7 9 5 1 3
        {KEY_A1, ext(71)},     {KEY_A3, ext(73)},     {KEY_B2, ext(76)},       {KEY_C1, ext(79)},
        {KEY_C3, ext(81)},
        // Shift leaves the grey keys as they are
        {KEY_SR, ext(72)},     {KEY_SF, ext(80)},     {KEY_SLEFT, ext(75)},    {KEY_SRIGHT, ext(77)},
        {KEY_SHOME, ext(71)},  {KEY_SEND, ext(79)},   {KEY_SPREVIOUS, ext(73)}, {KEY_SNEXT, ext(81)},
        {KEY_SIC, ext(82)},    {KEY_SDC, ext(83)},
        {KEY_F(1), ext(59)},   {KEY_F(2), ext(60)},   {KEY_F(3), ext(61)},     {KEY_F(4), ext(62)},
        {KEY_F(5), ext(63)},   {KEY_F(6), ext(64)},   {KEY_F(7), ext(65)},     {KEY_F(8), ext(66)},
        {KEY_F(9), ext(67)},   {KEY_F(10), ext(68)},  {KEY_F(11), ext(133)},   {KEY_F(12), ext(134)},
        // Shift+F1 (84) .. Shift+F12 (136), Ctrl+F1 (94) .. Ctrl+F12 (138), Alt+F1 (104) .. Alt+F12 (140)
        {KEY_F(13), ext(84)},  {KEY_F(22), ext(93)},  {KEY_F(23), ext(135)},   {KEY_F(24), ext(136)},
        {KEY_F(25), ext(94)},  {KEY_F(34), ext(103)}, {KEY_F(35), ext(137)},   {KEY_F(36), ext(138)},
        {KEY_F(49), ext(104)}, {KEY_F(58), ext(113)}, {KEY_F(59), ext(139)},   {KEY_F(60), ext(140)},
        {KEY_F(37), ""},       {KEY_F(0), ""},
        {KEY_BTAB, ext(15)},   {KEY_BACKSPACE, one(8)}, {KEY_ENTER, one(13)},
        {KEY_MOUSE, ""},       {KEY_PRINT, ""},       {KEY_HELP, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForCode(r.key), r.text) << keyname(r.key);
}

TEST(Keys, ModifiedEditingKeysByName) {
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"kUP5", ext(141)},  {"kDN5", ext(145)},  {"kLFT5", ext(115)}, {"kRIT5", ext(116)}, {"kHOM5", ext(119)},
        {"kEND5", ext(117)}, {"kPRV5", ext(132)}, {"kNXT5", ext(118)}, {"kIC5", ext(146)},  {"kDC5", ext(147)},
        {"kUP3", ext(152)},  {"kDN3", ext(160)},  {"kLFT3", ext(155)}, {"kRIT3", ext(157)}, {"kHOM3", ext(151)},
        {"kEND3", ext(159)}, {"kPRV3", ext(153)}, {"kNXT3", ext(161)}, {"kIC3", ext(162)},  {"kDC3", ext(163)},
        {"kUP", ""},         {"kUP2", ext(72)},   {"kLFT6", ext(115)}, {"kRIT4", ext(157)}, {"kUP7", ""},
        {"kxIN", ""},        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForKeyName(r.name), r.text) << r.name;
}

TEST(Keys, Characters) {
    const int erase = 0x15;  // a terminal whose erase character is ^U
    struct Row {
        char32_t ch;
        std::string text;
    };
    const std::vector<Row> rows = {
        {U'a', "a"},         {U'Z', "Z"},        {U'7', "7"},         {U' ', " "},         {U'~', "~"},
        {13, one(13)},       {9, one(9)},        {27, one(27)},       {10, one(10)},
        {1, one(1)},         {3, one(3)},        {17, one(17)},       {19, one(19)},       {26, one(26)},
        {28, one(28)},       {31, one(31)},
        {8, one(8)},         {127, one(8)},      {0x15, one(8)},      // Backspace three ways
        {0, ext(3)},         // Ctrl+@
        {U'è', one(138)},    {U'é', one(130)},   {U'à', one(133)},    {U'ò', one(149)},    {U'ù', one(151)},
        {U'ì', one(141)},    {U'ç', one(135)},   {U'£', one(156)},    {U'§', one(21)},     {U'°', one(248)},
        {U'\u00A0', one(255)}, {U'\u2302', one(127)},
        {U'\u20AC', ""},     {U'\u00C0', ""},    {U'\u4E2D', ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForChar(r.ch, erase), r.text) << static_cast<unsigned>(r.ch);
    EXPECT_EQ(keyTextForChar(0x15, -1), one(0x15));  // without that erase character ^U is Ctrl+U
}

TEST(Keys, AltWithACharacter) {
    // Letter keys by row of the PC keyboard: Q..P 16..25, A..L 30..38, Z..M 44..50.
    const char* rowsOfKeys[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstScan[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; rowsOfKeys[row][k]; ++k) {
            char letter = rowsOfKeys[row][k];
            EXPECT_EQ(keyTextForAlt(static_cast<char32_t>(letter)), ext(firstScan[row] + k)) << letter;
            EXPECT_EQ(keyTextForAlt(static_cast<char32_t>(letter - 'a' + 'A')), ext(firstScan[row] + k)) << letter;
        }
    }
    struct Row {
        char32_t ch;
        std::string text;
    };
    const Row rows[] = {
        {U'1', ext(120)}, {U'9', ext(128)}, {U'0', ext(129)}, {U'-', ext(130)}, {U'=', ext(131)},
        {U'[', ext(26)},  {U']', ext(27)},  {U';', ext(39)},  {U'\'', ext(40)}, {U'`', ext(41)},
        {U'\\', ext(43)}, {U',', ext(51)},  {U'.', ext(52)},  {U'/', ext(53)},
        {127, ext(14)},   {8, ext(14)},     {13, ext(28)},    {9, ext(165)},    {U' ', " "},
        {U'!', ""},       {U'è', ""},       {1, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForAlt(r.ch), r.text) << static_cast<unsigned>(r.ch);
}

TEST(Keys, BytesReadTogether) {
    const int erase = 0x7f;
    const std::string esc = one(27);
    struct Row {
        const char* name;
        std::string bytes;
        bool keyFollows;
        std::vector<std::string> keys;
    };
    const std::vector<Row> rows = {
        {"nothing", "", false, {}},
        {"letters in order", "aZ7", false, {"a", "Z", "7"}},
        {"two-byte UTF-8", "\xC3\xA8\xC3\xA9", false, {one(138), one(130)}},                 // è é
        {"three-byte UTF-8", "\xE2\x99\xA5\xE2\x96\x91", false, {one(3), one(176)}},       // ♥ ░
        {"glyphs of acting codes give nothing", "\xE2\x99\xAA\xE2\x86\x90x", false, {"x"}}, // ♪ ← x
        {"four-byte UTF-8, not in the PC set", "\xF0\x9F\x98\x80x", false, {"x"}},
        {"euro sign, not in the PC set", "\xE2\x82\xAC", false, {}},
        {"stray continuation byte", "\x80" "a", false, {"a"}},
        {"UTF-8 cut short", "a\xC3", false, {"a"}},
        {"UTF-8 broken by a plain byte", "\xC3" "a", false, {"a"}},
        {"overlong encoding", "\xC0\xAF" "b", false, {"b"}},
        {"encoded surrogate", "\xED\xA0\x80" "c", false, {"c"}},
        {"control keys", "\r\t\x01\x1a", false, {one(13), one(9), one(1), one(26)}},
        {"erase character and ^H", "\x7f\x08", false, {one(8), one(8)}},
        {"Ctrl+@", std::string(1, '\0'), false, {ext(3)}},
        {"lone ESC", esc, false, {esc}},
        {"ESC then a key curses knew: Alt with it, the key alone", esc, true, {}},
        {"letters then ESC before a key", "ab" + esc, true, {"a", "b"}},
        {"two ESC", esc + esc, false, {esc, esc}},
        {"ESC ESC q: ESC, then Alt+Q", esc + esc + "q", false, {esc, ext(16)}},
        {"Alt+letter", esc + "x", false, {ext(45)}},
        {"Alt+Backspace, Alt+Enter", esc + "\x7f" + esc + "\r", false, {ext(14), ext(28)}},
        {"Alt+accented letter gives nothing", esc + "\xC3\xA8" "a", false, {"a"}},
        {"Alt+[ alone", esc + "[", false, {ext(26)}},
        {"Alt+O alone", esc + "O", false, {ext(24)}},
        {"unknown control sequence dropped whole", esc + "[1;5P" "k", false, {"k"}},
        {"private control sequence dropped whole", esc + "[?25h" "k", false, {"k"}},
        {"control sequence cut short", esc + "[12;", false, {}},
        {"control sequence cut short by a key", esc + "[", true, {}},
        {"SS3 and its one character dropped", esc + "OPq", false, {"q"}},
        {"SS3 with a UTF-8 character dropped whole", esc + "O\xC3\xA8q", false, {"q"}},
        {"a paste of sequences", esc + "[?25h" + esc + "]2;X\x07", false, {ext(27), "2", ";", "X", one(7)}},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextsForBytes(r.bytes, r.keyFollows, erase), r.keys) << r.name;
}

TEST(Terminfo, PaddingIsRemovedAndNothingElse) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},  // vt100's cup
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},                  // vt100's sgr0
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"$<2>\x1b[1m", "\x1b[1m"},
        {"a$<1.5>b$<10*>c$<3/>d$<4*/>e$<.5>f", "abcdef"},
        {"\x1b[K", "\x1b[K"},
        {"", ""},
        {"$<>", "$<>"},        // no number
        {"$<x>", "$<x>"},      // not a number
        {"$<5", "$<5"},        // not closed
        {"$<5x>", "$<5x>"},    // something else before the close
        {"$5>", "$5>"},
        {"100$", "100$"},
        {"$$<2>", "$"},
    };
    for (const Row& r : rows) EXPECT_EQ(withoutPadding(r.in), r.out) << r.in;
}

TEST(Notice, WholeAtEveryWidth) {
    using Lines = std::vector<std::string>;
    const std::string full = "Finestra troppo piccola: ingrandiscila ad almeno 80 x 25.";
    struct Row {
        int columns, rows;
        Lines lines;
    };
    // Wrapped by hand: a word goes to the next line when it and the blank in
    // front of it would pass the last column; the longest wording that fits.
    const std::vector<Row> rows = {
        {79, 24, {full}},
        {57, 1, {full}},
        {56, 2, {"Finestra troppo piccola: ingrandiscila ad almeno", "80 x 25."}},
        {56, 1, {"Finestra troppo piccola: servono 80 x 25."}},
        {40, 20, {"Finestra troppo piccola: ingrandiscila", "ad almeno 80 x 25."}},
        {40, 1, {"Servono 80 x 25."}},
        {20, 10, {"Finestra troppo", "piccola:", "ingrandiscila ad", "almeno 80 x 25."}},
        {13, 6, {"Finestra", "troppo", "piccola:", "ingrandiscila", "ad almeno", "80 x 25."}},
        {12, 6, {"Finestra", "troppo", "piccola:", "servono", "80 x 25."}},
        {12, 4, {"Servono", "80 x 25."}},
        {8, 1, {"80 x 25"}},
        {7, 3, {"80 x 25"}},
        {6, 3, {"80 x", "25"}},
        {3, 3, {"80", "x", "25"}},
        {3, 2, {}},
        {2, 3, {"80", "x", "25"}},
        {1, 25, {}},
        {80, 0, {}},
        {0, 0, {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(tooSmallNotice(r.columns, r.rows), r.lines) << r.columns << " x " << r.rows;
        for (const std::string& line : tooSmallNotice(r.columns, r.rows))
            EXPECT_LE(static_cast<int>(line.size()), r.columns) << r.columns << " x " << r.rows;
    }
}

}  // namespace
