// The console's key presses as PC key texts: both tables walked whole
// against the PC's scan code chart written out here, then presses as the
// console (and wine's console) delivers them, with their modifiers.
#include "wincon/wincon_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

constexpr std::uint32_t kCtrl = 0x0008, kAlt = 0x0002, kShift = 0x0010, kAltGr = 0x0001 | 0x0008;

// The PC's codes for each key that gives no character, by virtual key:
// alone, with Shift, with Ctrl, with Alt (0: nothing).
struct ChartRow {
    std::uint16_t vk;
    const char* name;
    int plain, shift, ctrl, alt;
};
constexpr ChartRow kChart[] = {
    {0x26, "Up", 72, 72, 141, 152},        {0x28, "Down", 80, 80, 145, 160},
    {0x25, "Left", 75, 75, 115, 155},      {0x27, "Right", 77, 77, 116, 157},
    {0x24, "Home", 71, 71, 119, 151},      {0x23, "End", 79, 79, 117, 159},
    {0x21, "Page Up", 73, 73, 132, 153},   {0x22, "Page Down", 81, 81, 118, 161},
    {0x2D, "Insert", 82, 82, 146, 162},    {0x2E, "Delete", 83, 83, 147, 163},
    {0x0C, "Keypad 5", 76, 76, 143, 0},    {0x70, "F1", 59, 84, 94, 104},
    {0x71, "F2", 60, 85, 95, 105},         {0x72, "F3", 61, 86, 96, 106},
    {0x73, "F4", 62, 87, 97, 107},         {0x74, "F5", 63, 88, 98, 108},
    {0x75, "F6", 64, 89, 99, 109},         {0x76, "F7", 65, 90, 100, 110},
    {0x77, "F8", 66, 91, 101, 111},        {0x78, "F9", 67, 92, 102, 112},
    {0x79, "F10", 68, 93, 103, 113},       {0x7A, "F11", 133, 135, 137, 139},
    {0x7B, "F12", 134, 136, 138, 140},
};

TEST(ConsoleKeyTable, EveryExtendedKeyGivesThePcCodesWithEachModifier) {
    std::set<std::uint16_t> seen;
    for (const ConsoleExtendedKey& row : kConsoleExtendedKeys) {
        const ChartRow* chart = nullptr;
        for (const ChartRow& c : kChart)
            if (c.vk == row.virtualKey) chart = &c;
        ASSERT_NE(chart, nullptr) << "virtual key " << row.virtualKey << " is not a key of the chart";
        SCOPED_TRACE(chart->name);
        EXPECT_TRUE(seen.insert(row.virtualKey).second) << "two rows for one key";
        const auto text = [&](std::uint32_t state) { return consoleKeyText({row.virtualKey, 0, state}); };
        EXPECT_EQ(text(0), ext(chart->plain));
        EXPECT_EQ(text(kShift), ext(chart->shift));
        EXPECT_EQ(text(kCtrl), ext(chart->ctrl));
        EXPECT_EQ(text(kAlt), chart->alt ? ext(chart->alt) : "");
    }
    EXPECT_EQ(seen.size(), std::size(kChart)) << "a key of the chart has no row";
}

TEST(ConsoleKeyTable, EveryControlKeyGivesItsCodeAloneAndWithCtrlAndAlt) {
    struct Expected {
        std::uint16_t vk;
        std::string plain, ctrl, alt;
    };
    const Expected kExpected[] = {
        {0x1B, code(27), code(27), ""},               // ESC; Alt+ESC is the system's
        {0x0D, code(13), code(10), ext(28)},          // Enter; Ctrl+Enter is a line feed
        {0x08, code(8), code(127), ext(14)},          // Backspace; Ctrl+Backspace is DEL
        {0x09, code(9), "", ext(165)},                // Tab
    };
    ASSERT_EQ(kConsoleControlKeys.size(), std::size(kExpected));
    for (const ConsoleControlKey& row : kConsoleControlKeys) {
        const Expected* e = nullptr;
        for (const Expected& x : kExpected)
            if (x.vk == row.virtualKey) e = &x;
        ASSERT_NE(e, nullptr) << "virtual key " << row.virtualKey;
        SCOPED_TRACE(row.virtualKey);
        // The console may or may not say which character the key typed.
        for (char16_t typed : {char16_t{0}, static_cast<char16_t>(row.code)}) {
            EXPECT_EQ(consoleKeyText({row.virtualKey, typed, 0}), e->plain);
            EXPECT_EQ(consoleKeyText({row.virtualKey, typed, kCtrl}), e->ctrl);
            EXPECT_EQ(consoleKeyText({row.virtualKey, typed, kAlt}), e->alt);
        }
    }
}

struct PressCase {
    const char* what;
    ConsoleKeyPress press;
    std::string text;
};

class ConsoleKeyPresses : public testing::TestWithParam<PressCase> {};

TEST_P(ConsoleKeyPresses, GiveThePcText) {
    EXPECT_EQ(consoleKeyText(GetParam().press), GetParam().text) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    AsTheConsoleSendsThem, ConsoleKeyPresses,
    testing::Values(
        PressCase{"a letter", {0x41, u'a', 0}, "a"},
        PressCase{"a capital", {0x41, u'A', kShift}, "A"},
        PressCase{"a digit", {0x35, u'5', 0}, "5"},
        PressCase{"the space bar", {0x20, u' ', 0}, " "},
        PressCase{"an accented letter (Italian layout)", {0xBA, u'\u00E8', 0}, code(138)},
        PressCase{"e acute", {0xBA, u'\u00E9', kShift}, code(130)},
        PressCase{"Ctrl with a letter", {0x41, 1, kCtrl}, code(1)},
        PressCase{"Ctrl+C, a key while the game reads the console", {0x43, 3, kCtrl}, code(3)},
        PressCase{"Ctrl with a letter, no character said", {0x5A, 0, kCtrl}, code(26)},
        PressCase{"Ctrl+[ is the PC's ESC", {0xDB, 27, kCtrl}, code(27)},
        PressCase{"Alt with a letter", {0x41, u'a', kAlt}, ext(30)},
        PressCase{"Alt with a letter, no character said", {0x53, 0, kAlt}, ext(31)},
        PressCase{"Alt with a capital", {0x51, u'Q', kAlt | kShift}, ext(16)},
        PressCase{"Alt with a digit", {0x31, u'1', kAlt}, ext(120)},
        PressCase{"Alt with the space bar", {0x20, u' ', kAlt}, " "},
        PressCase{"AltGr types a character (Italian @)", {0xDE, u'@', kAltGr}, "@"},
        PressCase{"AltGr types one code page 437 lacks (euro)", {0x45, u'\u20AC', kAltGr}, ""},
        PressCase{"keypad 7 with Num Lock", {0x67, u'7', 0}, "7"},
        PressCase{"keypad Home without Num Lock", {0x24, 0, 0}, ext(71)},
        PressCase{"Shift+Tab", {0x09, 0, kShift}, ext(15)},
        PressCase{"Shift alone", {0x10, 0, kShift}, ""},
        PressCase{"Ctrl alone", {0x11, 0, kCtrl}, ""},
        PressCase{"a key the console could not name", {0, 0, 0}, ""},
        PressCase{"half of a surrogate pair", {0x41, u'\xD83D', 0}, ""},
        PressCase{"a glyph of a control code typed as text", {0x42, u'\u263A', 0}, code(1)}));

}  // namespace
