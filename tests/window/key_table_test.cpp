// The SDL keys as PC key texts, against the PC keyboard's chart written out
// here by hand (scan code set 1): each mapping table walked whole, the
// modifiers' order (Ctrl over Alt over Shift), the keypad with and without
// Num Lock, letters with Ctrl and Alt, typed text through code page 437 with
// the glyphs of control codes ignored, and which key presses take their
// text input with them so that no key counts twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "window/window_keys.h"

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

struct Chart {
    int plain, shift, ctrl, alt;  // 0: the PC gives nothing
};

// The grey keys and F keys of the PC chart.
const std::map<SDL_Keycode, Chart> kGreyKeys = {
    {SDLK_UP, {72, 72, 141, 152}},      {SDLK_DOWN, {80, 80, 145, 160}},    {SDLK_LEFT, {75, 75, 115, 155}},
    {SDLK_RIGHT, {77, 77, 116, 157}},   {SDLK_HOME, {71, 71, 119, 151}},    {SDLK_END, {79, 79, 117, 159}},
    {SDLK_PAGEUP, {73, 73, 132, 153}},  {SDLK_PAGEDOWN, {81, 81, 118, 161}}, {SDLK_INSERT, {82, 82, 146, 162}},
    {SDLK_DELETE, {83, 83, 147, 163}},  {SDLK_F1, {59, 84, 94, 104}},       {SDLK_F2, {60, 85, 95, 105}},
    {SDLK_F3, {61, 86, 96, 106}},       {SDLK_F4, {62, 87, 97, 107}},       {SDLK_F5, {63, 88, 98, 108}},
    {SDLK_F6, {64, 89, 99, 109}},       {SDLK_F7, {65, 90, 100, 110}},      {SDLK_F8, {66, 91, 101, 111}},
    {SDLK_F9, {67, 92, 102, 112}},      {SDLK_F10, {68, 93, 103, 113}},     {SDLK_F11, {133, 135, 137, 139}},
    {SDLK_F12, {134, 136, 138, 140}},
};
// The keypad with Num Lock off: its grey twin's codes (the centre key its own).
const std::map<SDL_Keycode, Chart> kKeypadKeys = {
    {SDLK_KP_8, {72, 0, 141, 152}}, {SDLK_KP_2, {80, 0, 145, 160}}, {SDLK_KP_4, {75, 0, 115, 155}},
    {SDLK_KP_6, {77, 0, 116, 157}}, {SDLK_KP_7, {71, 0, 119, 151}}, {SDLK_KP_1, {79, 0, 117, 159}},
    {SDLK_KP_9, {73, 0, 132, 153}}, {SDLK_KP_3, {81, 0, 118, 161}}, {SDLK_KP_0, {82, 0, 146, 162}},
    {SDLK_KP_PERIOD, {83, 0, 147, 163}}, {SDLK_KP_5, {76, 0, 143, 0}},
};

std::string expected(int scan) { return scan ? ext(scan) : std::string{}; }

TEST(WindowKeyTable, EveryExtendedKeyGivesThePcCodesWithEachModifier) {
    std::set<SDL_Keycode> seen;
    for (const WindowExtendedKey& k : kWindowExtendedKeys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        EXPECT_TRUE(seen.insert(k.key).second) << "listed twice";
        const auto& chart = k.keypad ? kKeypadKeys : kGreyKeys;
        auto found = chart.find(k.key);
        ASSERT_NE(found, chart.end()) << "not a key of the chart";
        const Chart& c = found->second;
        EXPECT_EQ(windowKeyText(k.key, KMOD_NONE), expected(c.plain));
        EXPECT_EQ(windowKeyText(k.key, KMOD_LSHIFT), expected(c.shift));
        EXPECT_EQ(windowKeyText(k.key, KMOD_RCTRL), expected(c.ctrl));
        EXPECT_EQ(windowKeyText(k.key, KMOD_LALT), expected(c.alt));
        // Ctrl wins over Alt, which wins over Shift.
        EXPECT_EQ(windowKeyText(k.key, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT), expected(c.ctrl));
        EXPECT_EQ(windowKeyText(k.key, KMOD_RALT | KMOD_RSHIFT), expected(c.alt));
        if (k.keypad) {
            // Num Lock on: the digit or point comes through text input.
            EXPECT_EQ(windowKeyText(k.key, KMOD_NUM), "");
            EXPECT_FALSE(windowKeyTakesText(k.key, KMOD_NUM));
            // Num Lock and Shift: the key again.
            EXPECT_EQ(windowKeyText(k.key, KMOD_NUM | KMOD_LSHIFT), expected(c.plain));
        }
        // No text comes with an extended key; with Alt held it might.
        EXPECT_FALSE(windowKeyTakesText(k.key, KMOD_NONE));
        EXPECT_TRUE(windowKeyTakesText(k.key, KMOD_LALT));
    }
    EXPECT_EQ(seen.size(), kGreyKeys.size() + kKeypadKeys.size());
}

TEST(WindowKeyTable, EveryControlKeyGivesItsCode) {
    struct Expect {
        int plain;
        std::string shift, alt;
    };
    const std::map<SDL_Keycode, Expect> chart = {
        {SDLK_RETURN, {13, one(13), ext(28)}},   {SDLK_KP_ENTER, {13, one(13), ext(28)}},
        {SDLK_BACKSPACE, {8, one(8), ext(14)}},  {SDLK_TAB, {9, ext(15), ext(165)}},
        {SDLK_ESCAPE, {27, one(27), one(27)}},
    };
    std::set<SDL_Keycode> seen;
    for (const WindowControlKey& k : kWindowControlKeys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        seen.insert(k.key);
        auto found = chart.find(k.key);
        ASSERT_NE(found, chart.end());
        EXPECT_EQ(windowKeyText(k.key, KMOD_NONE), one(found->second.plain));
        EXPECT_EQ(windowKeyText(k.key, KMOD_LSHIFT), found->second.shift);
        EXPECT_EQ(windowKeyText(k.key, KMOD_LALT), found->second.alt);
        EXPECT_FALSE(windowKeyTakesText(k.key, KMOD_NONE));  // their control codes are no text
    }
    EXPECT_EQ(seen.size(), chart.size());
}

TEST(WindowKeys, LettersWithCtrlAndAltAndDigitsWithAlt) {
    // Scan codes of a to z on the PC keyboard.
    const int letterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (int i = 0; i < 26; ++i) {
        const SDL_Keycode key = SDLK_a + i;
        SCOPED_TRACE(SDL_GetKeyName(key));
        EXPECT_EQ(windowKeyText(key, KMOD_NONE), "");  // its character comes as text
        EXPECT_EQ(windowKeyText(key, KMOD_LSHIFT | KMOD_CAPS), "");
        EXPECT_FALSE(windowKeyTakesText(key, KMOD_LSHIFT));
        EXPECT_EQ(windowKeyText(key, KMOD_LCTRL), one(i + 1));
        EXPECT_EQ(windowKeyText(key, KMOD_RCTRL | KMOD_LSHIFT), one(i + 1));
        EXPECT_EQ(windowKeyText(key, KMOD_LALT), ext(letterScan[i]));
        EXPECT_TRUE(windowKeyTakesText(key, KMOD_LCTRL));
        EXPECT_TRUE(windowKeyTakesText(key, KMOD_LALT));
    }
    const std::pair<SDL_Keycode, int> altDigits[] = {{SDLK_1, 120}, {SDLK_5, 124}, {SDLK_9, 128},
                                                     {SDLK_0, 129}, {SDLK_MINUS, 130}, {SDLK_EQUALS, 131}};
    for (auto [key, scan] : altDigits) {
        EXPECT_EQ(windowKeyText(key, KMOD_LALT), ext(scan)) << SDL_GetKeyName(key);
        EXPECT_EQ(windowKeyText(key, KMOD_NONE), "") << SDL_GetKeyName(key);
    }
    // Modifiers alone give nothing and leave the next text alone.
    for (SDL_Keycode key : {SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT, SDLK_RALT, SDLK_MODE, SDLK_CAPSLOCK}) {
        EXPECT_EQ(windowKeyText(key, KMOD_LCTRL | KMOD_LALT), "");
        EXPECT_FALSE(windowKeyTakesText(key, KMOD_LCTRL | KMOD_LALT));
    }
    // A key the PC lacks.
    EXPECT_EQ(windowKeyText(SDLK_PRINTSCREEN, KMOD_NONE), "");
}

TEST(WindowKeys, TypedTextGivesCodePage437CodesAndNeverAControlKey) {
    struct Case {
        const char* utf8;
        std::vector<int> codes;
    };
    const Case cases[] = {
        // An Italian keyboard's letters and signs.
        {"è", {138}}, {"é", {130}}, {"à", {133}}, {"ò", {149}}, {"ù", {151}},
        {"ì", {141}}, {"ç", {135}}, {"£", {156}}, {"§", {21}},  {"°", {248}},
        {"A", {65}},  {"z", {122}}, {" ", {32}},  {"~", {126}},
        // Glyphs of codes that act when printed or read: ignored as text.
        {"←", {}}, {"♪", {}}, {"◘", {}}, {"♀", {}}, {"•", {}}, {"○", {}}, {"♂", {}},
        {"∟", {}}, {"↔", {}}, {"▲", {}}, {"▼", {}},
        // Other glyphs keep their codes.
        {"☺", {1}}, {"♥", {3}}, {"→", {26}}, {"♠", {6}}, {"►", {16}}, {"⌂", {127}}, {"▓", {178}},
        // Characters the set lacks, and broken UTF-8.
        {"€", {}}, {"Ā", {}}, {"\xC3", {}}, {"\xE2\x99", {}}, {"\xFF", {}},
        // Several characters in one event.
        {"aè♥←b", {'a', 138, 3, 'b'}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want;
        for (int code : c.codes) want.push_back(one(code));
        EXPECT_EQ(windowTextKeys(c.utf8), want) << c.utf8;
    }
}

}  // namespace

namespace {

// F11 and Alt+Enter are the desktop's full-screen keys; with any other
// modifiers they stay the game's keys.
TEST(WindowKeyTable, OnlyF11AndAltEnterToggleFullScreen) {
    for (const WindowScreenKey& k : kWindowFullscreenKeys) {
        EXPECT_TRUE(windowTogglesFullscreen(k.key, k.modifiers)) << SDL_GetKeyName(k.key);
    }
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        bool toggles;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, true},
        {SDLK_F11, KMOD_NUM, true},  // the lock keys are not held
        {SDLK_F11, KMOD_LSHIFT, false},
        {SDLK_F11, KMOD_RCTRL, false},
        {SDLK_F11, KMOD_LALT, false},
        {SDLK_RETURN, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false},
        {SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT, false},
        {SDLK_F12, KMOD_NONE, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowTogglesFullscreen(c.key, static_cast<Uint16>(c.modifiers)), c.toggles)
            << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
    }
}

}  // namespace
