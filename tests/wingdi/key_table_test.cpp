// The window's key messages as PC key texts (the virtual keys' tables are
// the Windows displays' shared ones, walked whole in tests/winkeys/):
// presses read from the key and characters from WM_CHAR, so that no key
// gives two texts; and the beep's tone.
#include "wingdi/wingdi_beep.h"
#include "wingdi/wingdi_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The braces build the string from a list of characters, so the leading NUL is kept, where a C
// string would end at it: ext(72) is the two bytes 0 and 72.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

// The members stand in the order Ctrl, Alt, Shift, so {true, true, false} in the cases below is
// Ctrl and Alt together, which is also how AltGr arrives.
constexpr WindowModifiers kNone{}, kCtrl{true, false, false}, kAlt{false, true, false}, kShift{false, false, true};

struct PressCase {
    const char* what;
    std::uint16_t vk;
    WindowModifiers held;
    std::string text;  // from the press; its character, if any, gives nothing more
};

class WindowKeyPresses : public testing::TestWithParam<PressCase> {};

// An empty expected text means the press itself gives nothing: either WM_CHAR brings the
// character, and a text here would double it, or the key has no text at all.
TEST_P(WindowKeyPresses, GiveThePcText) {
    EXPECT_EQ(windowKeyDownText(GetParam().vk, GetParam().held), GetParam().text) << GetParam().what;
}

// Ctrl with a letter gives its place in the alphabet: C, 0x43, is the third and gives 3. Ctrl and
// Alt held together depend on the key: E gives nothing, since AltGr may make a character of it,
// while F12 makes none and so keeps its Ctrl code, 138.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowKeyPresses,
    testing::Values(PressCase{"a letter: its character gives it", 0x41, kNone, ""},
                    PressCase{"a digit: its character gives it", 0x31, kNone, ""},
                    PressCase{"ESC", 0x1B, kNone, code(27)},
                    PressCase{"Enter", 0x0D, kNone, code(13)},
                    PressCase{"Ctrl+Enter, the PC's line feed", 0x0D, kCtrl, code(10)},
                    PressCase{"Backspace", 0x08, kNone, code(8)},
                    PressCase{"Ctrl+Backspace", 0x08, kCtrl, code(127)},
                    PressCase{"Tab", 0x09, kNone, code(9)},
                    PressCase{"Shift+Tab", 0x09, kShift, ext(15)},
                    PressCase{"Ctrl with a letter", 0x43, kCtrl, code(3)},
                    PressCase{"Alt with a letter", 0x41, kAlt, ext(30)},
                    PressCase{"Alt with a digit", 0x30, kAlt, ext(129)},
                    PressCase{"Alt with minus, by the key", 0xBD, kAlt, ext(130)},
                    PressCase{"AltGr with a key: its character gives it", 0x45, {true, true, false}, ""},
                    PressCase{"Shift alone", 0x10, kShift, ""},
                    PressCase{"Up", 0x26, kNone, ext(72)},
                    PressCase{"Shift+F1", 0x70, kShift, ext(84)},
                    PressCase{"Ctrl+Alt+F12: Ctrl counts", 0x7B, {true, true, false}, ext(138)},
                    PressCase{"Alt with the keypad's 5, which the PC gives nothing", 0x0C, kAlt, ""},
                    PressCase{"Alt+Enter, if it reaches the keys", 0x0D, kAlt, ext(28)},
                    PressCase{"Ctrl+Tab gives nothing", 0x09, kCtrl, ""}));

TEST(WindowCharacters, TypedCharactersAndNotTheControlsTheirKeysGive) {
    EXPECT_EQ(windowCharText(U'a'), "a");
    EXPECT_EQ(windowCharText(U'\u00E9'), code(130));   // é
    EXPECT_EQ(windowCharText(U'\u00F2'), code(149));   // ò
    EXPECT_EQ(windowCharText(U'@'), "@");
    EXPECT_EQ(windowCharText(U'\u20AC'), "");          // the euro: not in the set
    // WM_CHAR also brings these controls, but the key press has already given their text, so
    // passing them on would enter the key twice.
    for (char32_t control : {U'\r', U'\b', U'\t', U'\x1b', U'\x03', U'\x7f'})
        EXPECT_EQ(windowCharText(control), "") << static_cast<int>(control);
}

TEST(WindowFullScreenKeys, F11AndAltEnterOnly) {
    EXPECT_TRUE(windowTogglesFullscreen(0x7A, kNone));
    EXPECT_TRUE(windowTogglesFullscreen(0x0D, kAlt));
    EXPECT_FALSE(windowTogglesFullscreen(0x0D, kNone));
    EXPECT_FALSE(windowTogglesFullscreen(0x7A, kShift));
    // AltGr+Enter counts as Ctrl and Alt, so Alt alone must be held for the switch.
    EXPECT_FALSE(windowTogglesFullscreen(0x0D, {true, true, false}));
}

// 800 Hz: 1,600 half periods a second, whatever the rate.
TEST(WindowBeepTone, HasItsFrequencyAtAnyRate) {
    // At 8000 a half period is exactly 5 samples; at 22050 it is about 13.8, so the half periods
    // cannot all be equally long.
    for (int rate : {22050, 44100, 48000, 8000}) {
        const std::vector<std::int16_t> wave = squareTone(800, rate, rate, 1000);
        int changes = 0;
        for (std::size_t i = 1; i < wave.size(); ++i) changes += wave[i] != wave[i - 1];
        // One second's 1,600 half periods have 1,599 boundaries between them; the tolerance of 1
        // allows for rounding at the end.
        EXPECT_NEAR(changes, 1599, 1) << rate;
        EXPECT_EQ(wave.front(), 1000);
        for (std::int16_t s : wave) EXPECT_TRUE(s == 1000 || s == -1000);
    }
}

}  // namespace
