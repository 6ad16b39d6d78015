// The window's key messages as PC key texts: the extended keys' table walked
// whole against the PC's scan code chart written out here, presses read
// from the key and characters from WM_CHAR, so that no key gives two texts;
// and the beep's tone.
#include "wingdi/wingdi_beep.h"
#include "wingdi/wingdi_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

constexpr WindowModifiers kNone{}, kCtrl{true, false, false}, kAlt{false, true, false}, kShift{false, false, true};

struct ChartRow {
    std::uint16_t vk;
    const char* name;
    int plain, shift, ctrl, alt;  // 0: nothing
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

TEST(WindowKeyTable, EveryExtendedKeyGivesThePcCodesWithEachModifier) {
    std::set<std::uint16_t> seen;
    for (const WindowExtendedKey& row : kWindowExtendedKeys) {
        const ChartRow* chart = nullptr;
        for (const ChartRow& c : kChart)
            if (c.vk == row.virtualKey) chart = &c;
        ASSERT_NE(chart, nullptr) << "virtual key " << row.virtualKey;
        SCOPED_TRACE(chart->name);
        EXPECT_TRUE(seen.insert(row.virtualKey).second);
        EXPECT_EQ(windowKeyDownText(row.virtualKey, kNone), ext(chart->plain));
        EXPECT_EQ(windowKeyDownText(row.virtualKey, kShift), ext(chart->shift));
        EXPECT_EQ(windowKeyDownText(row.virtualKey, kCtrl), ext(chart->ctrl));
        EXPECT_EQ(windowKeyDownText(row.virtualKey, kAlt), chart->alt ? ext(chart->alt) : "");
    }
    EXPECT_EQ(seen.size(), std::size(kChart));
}

struct PressCase {
    const char* what;
    std::uint16_t vk;
    WindowModifiers held;
    std::string text;  // from the press; its character, if any, gives nothing more
};

class WindowKeyPresses : public testing::TestWithParam<PressCase> {};

TEST_P(WindowKeyPresses, GiveThePcText) {
    EXPECT_EQ(windowKeyDownText(GetParam().vk, GetParam().held), GetParam().text) << GetParam().what;
}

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
                    PressCase{"Shift alone", 0x10, kShift, ""}));

TEST(WindowCharacters, TypedCharactersAndNotTheControlsTheirKeysGive) {
    EXPECT_EQ(windowCharText(U'a'), "a");
    EXPECT_EQ(windowCharText(U'\u00E9'), code(130));   // é
    EXPECT_EQ(windowCharText(U'\u00F2'), code(149));   // ò
    EXPECT_EQ(windowCharText(U'@'), "@");
    EXPECT_EQ(windowCharText(U'\u20AC'), "");          // the euro: not in the set
    for (char32_t control : {U'\r', U'\b', U'\t', U'\x1b', U'\x03', U'\x7f'})
        EXPECT_EQ(windowCharText(control), "") << static_cast<int>(control);
}

TEST(WindowFullScreenKeys, F11AndAltEnterOnly) {
    EXPECT_TRUE(windowTogglesFullscreen(0x7A, kNone));
    EXPECT_TRUE(windowTogglesFullscreen(0x0D, kAlt));
    EXPECT_FALSE(windowTogglesFullscreen(0x0D, kNone));
    EXPECT_FALSE(windowTogglesFullscreen(0x7A, kShift));
    EXPECT_FALSE(windowTogglesFullscreen(0x0D, {true, true, false}));
}

// 800 Hz: 1,600 half periods a second, whatever the rate.
TEST(WindowBeepTone, HasItsFrequencyAtAnyRate) {
    for (int rate : {22050, 44100, 48000, 8000}) {
        const std::vector<std::int16_t> wave = squareTone(800, rate, rate, 1000);
        int changes = 0;
        for (std::size_t i = 1; i < wave.size(); ++i) changes += wave[i] != wave[i - 1];
        EXPECT_NEAR(changes, 1599, 1) << rate;
        EXPECT_EQ(wave.front(), 1000);
        for (std::int16_t s : wave) EXPECT_TRUE(s == 1000 || s == -1000);
    }
}

}  // namespace
