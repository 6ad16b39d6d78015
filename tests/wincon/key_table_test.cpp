// The console's key presses as PC key texts (the virtual keys' tables are
// the Windows displays' shared ones, walked whole in tests/winkeys/): the
// keys read from the key whatever character the console says, then
// presses as the console (and wine's console) delivers them, with their
// modifiers.
#include "wincon/wincon_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

constexpr std::uint32_t kCtrl = 0x0008, kAlt = 0x0002, kShift = 0x0010, kAltGr = 0x0001 | 0x0008;

// ESC, Enter, Backspace and Tab by the key, whether or not the console
// says which character it typed.
TEST(ConsoleControlKeys, GiveTheirCodeAloneAndWithCtrlAndAlt) {
    struct Expected {
        std::uint16_t vk;
        char16_t typed;
        std::string plain, ctrl, alt;
    };
    const Expected kExpected[] = {
        {0x1B, 27, code(27), code(27), ""},       // ESC; Alt+ESC is the system's
        {0x0D, 13, code(13), code(10), ext(28)},  // Enter; Ctrl+Enter is a line feed
        {0x08, 8, code(8), code(127), ext(14)},   // Backspace; Ctrl+Backspace is DEL
        {0x09, 9, code(9), "", ext(165)},         // Tab
    };
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.vk);
        for (char16_t typed : {char16_t{0}, e.typed}) {
            EXPECT_EQ(consoleKeyText({e.vk, typed, 0}), e.plain);
            EXPECT_EQ(consoleKeyText({e.vk, typed, kCtrl}), e.ctrl);
            EXPECT_EQ(consoleKeyText({e.vk, typed, kAlt}), e.alt);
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
        PressCase{"Up", {0x26, 0, 0}, ext(72)},
        PressCase{"Shift+F1", {0x70, 0, kShift}, ext(84)},
        PressCase{"Ctrl+Alt+F12: Ctrl counts", {0x7B, 0, kCtrl | kAlt}, ext(138)},
        PressCase{"Alt with the keypad's 5, which the PC gives nothing", {0x0C, 0, kAlt}, ""},
        PressCase{"Shift+Tab", {0x09, 0, kShift}, ext(15)},
        PressCase{"Shift alone", {0x10, 0, kShift}, ""},
        PressCase{"Ctrl alone", {0x11, 0, kCtrl}, ""},
        PressCase{"a key the console could not name", {0, 0, 0}, ""},
        PressCase{"half of a surrogate pair", {0x41, u'\xD83D', 0}, ""},
        PressCase{"a glyph of a control code typed as text", {0x42, u'\u263A', 0}, code(1)}));

}  // namespace
