// The byte-stream key decoder, with no terminal library: characters read one
// by one (Backspace three ways, Ctrl+@, code page 437), and bytes that
// arrived together (UTF-8 good and bad, ESC alone, ESC with a character as
// Alt with it, control sequences a key decoder left in, dropped whole). The
// Alt texts themselves are the PC chart's, tested with the PC key table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/key_bytes.h"
#include "pc/pc_keys.h"

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

TEST(KeyBytes, CharactersReadOneByOne) {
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

TEST(KeyBytes, BytesReadTogether) {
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
        {"ESC ESC q: ESC, then Alt+Q", esc + esc + "q", false, {esc, pcAltText(U'q')}},
        {"Alt+letter", esc + "x", false, {pcAltText(U'x')}},
        {"Alt+Backspace, Alt+Enter", esc + "\x7f" + esc + "\r", false, {pcAltText(8), pcAltText(13)}},
        {"Alt+accented letter gives nothing", esc + "\xC3\xA8" "a", false, {"a"}},
        {"Alt+[ alone", esc + "[", false, {pcAltText(U'[')}},
        {"Alt+O alone", esc + "O", false, {pcAltText(U'O')}},
        {"unknown control sequence dropped whole", esc + "[1;5P" "k", false, {"k"}},
        {"private control sequence dropped whole", esc + "[?25h" "k", false, {"k"}},
        {"control sequence cut short", esc + "[12;", false, {}},
        {"control sequence cut short by a key", esc + "[", true, {}},
        {"SS3 and its one character dropped", esc + "OPq", false, {"q"}},
        {"SS3 with a UTF-8 character dropped whole", esc + "O\xC3\xA8q", false, {"q"}},
        {"a paste of sequences", esc + "[?25h" + esc + "]2;X\x07", false, {pcAltText(U']'), "2", ";", "X", one(7)}},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextsForBytes(r.bytes, r.keyFollows, erase), r.keys) << r.name;
}

}  // namespace
