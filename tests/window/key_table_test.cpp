// The SDL keys as the PC keys they are (the PC keys' own codes are the PC
// key table's, tested with it): each mapping table walked whole, the
// modifiers handed on, the keypad with and without Num Lock, letters with
// Ctrl and Alt, typed text through code page 437 with the glyphs of control
// codes ignored, and which key presses take their text input with them so
// that no key counts twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "window/window_keys.h"
#include "pc/pc_key_chart.h"

namespace {

std::string one(int code) { return std::string(1, static_cast<char>(code)); }
// What a PC key gives, by the PC keyboard's chart.
std::string pc(PcKey key, PcModifier modifier = PcModifier::None) { return pcchart::keyText(key, modifier); }

// The grey keys and F keys.
const std::map<SDL_Keycode, PcKey> kGreyKeys = {
    {SDLK_UP, PcKey::Up},         {SDLK_DOWN, PcKey::Down},         {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},   {SDLK_HOME, PcKey::Home},         {SDLK_END, PcKey::End},
    {SDLK_PAGEUP, PcKey::PageUp}, {SDLK_PAGEDOWN, PcKey::PageDown}, {SDLK_INSERT, PcKey::Insert},
    {SDLK_DELETE, PcKey::Delete}, {SDLK_F1, PcKey::F1},   {SDLK_F2, PcKey::F2},   {SDLK_F3, PcKey::F3},
    {SDLK_F4, PcKey::F4},   {SDLK_F5, PcKey::F5},   {SDLK_F6, PcKey::F6},   {SDLK_F7, PcKey::F7},
    {SDLK_F8, PcKey::F8},   {SDLK_F9, PcKey::F9},   {SDLK_F10, PcKey::F10}, {SDLK_F11, PcKey::F11},
    {SDLK_F12, PcKey::F12},
};
// The keypad with Num Lock off: its grey twins (the centre key its own).
const std::map<SDL_Keycode, PcKey> kKeypadKeys = {
    {SDLK_KP_8, PcKey::Up},     {SDLK_KP_2, PcKey::Down},     {SDLK_KP_4, PcKey::Left},
    {SDLK_KP_6, PcKey::Right},  {SDLK_KP_7, PcKey::Home},     {SDLK_KP_1, PcKey::End},
    {SDLK_KP_9, PcKey::PageUp}, {SDLK_KP_3, PcKey::PageDown}, {SDLK_KP_0, PcKey::Insert},
    {SDLK_KP_PERIOD, PcKey::Delete}, {SDLK_KP_5, PcKey::Centre},
};

TEST(WindowKeyTable, EveryExtendedKeyGivesThePcCodesWithEachModifier) {
    std::set<SDL_Keycode> seen;
    for (const WindowExtendedKey& k : kWindowExtendedKeys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        EXPECT_TRUE(seen.insert(k.key).second) << "listed twice";
        const auto& chart = k.keypad ? kKeypadKeys : kGreyKeys;
        auto found = chart.find(k.key);
        ASSERT_NE(found, chart.end()) << "not a key of the chart";
        const PcKey key = found->second;
        EXPECT_EQ(windowKeyText(k.key, KMOD_NONE), pc(key));
        // Shift with a keypad key and Num Lock off types its digit as text.
        EXPECT_EQ(windowKeyText(k.key, KMOD_LSHIFT), k.keypad ? "" : pc(key, PcModifier::Shift));
        EXPECT_EQ(windowKeyText(k.key, KMOD_RCTRL), pc(key, PcModifier::Ctrl));
        EXPECT_EQ(windowKeyText(k.key, KMOD_LALT), pc(key, PcModifier::Alt));
        // Ctrl wins over Alt, which wins over Shift.
        EXPECT_EQ(windowKeyText(k.key, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT), pc(key, PcModifier::Ctrl));
        EXPECT_EQ(windowKeyText(k.key, KMOD_RALT | KMOD_RSHIFT), pc(key, PcModifier::Alt));
        if (k.keypad) {
            // Num Lock on: the digit or point comes through text input.
            EXPECT_EQ(windowKeyText(k.key, KMOD_NUM), "");
            EXPECT_FALSE(windowKeyTakesText(k.key, KMOD_NUM));
            // Num Lock and Shift: the key again.
            EXPECT_EQ(windowKeyText(k.key, KMOD_NUM | KMOD_LSHIFT), pc(key));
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
        {SDLK_RETURN, {13, one(13), pcchart::altText(13)}},  {SDLK_KP_ENTER, {13, one(13), pcchart::altText(13)}},
        {SDLK_BACKSPACE, {8, one(8), pcchart::altText(8)}},  {SDLK_TAB, {9, pcchart::backTabText(), pcchart::altText(9)}},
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
    for (int i = 0; i < 26; ++i) {
        const SDL_Keycode key = SDLK_a + i;
        SCOPED_TRACE(SDL_GetKeyName(key));
        EXPECT_EQ(windowKeyText(key, KMOD_NONE), "");  // its character comes as text
        EXPECT_EQ(windowKeyText(key, KMOD_LSHIFT | KMOD_CAPS), "");
        EXPECT_FALSE(windowKeyTakesText(key, KMOD_LSHIFT));
        const auto letter = static_cast<char32_t>('a' + i);
        EXPECT_EQ(windowKeyText(key, KMOD_LCTRL), pcCtrlLetterText(letter));
        EXPECT_EQ(windowKeyText(key, KMOD_RCTRL | KMOD_LSHIFT), pcCtrlLetterText(letter));
        EXPECT_EQ(windowKeyText(key, KMOD_LALT), pcchart::altText(letter));
        EXPECT_TRUE(windowKeyTakesText(key, KMOD_LCTRL));
        EXPECT_TRUE(windowKeyTakesText(key, KMOD_LALT));
    }
    const std::pair<SDL_Keycode, char32_t> altDigits[] = {{SDLK_1, U'1'}, {SDLK_5, U'5'}, {SDLK_9, U'9'},
                                                          {SDLK_0, U'0'}, {SDLK_MINUS, U'-'}, {SDLK_EQUALS, U'='}};
    for (auto [key, ch] : altDigits) {
        EXPECT_EQ(windowKeyText(key, KMOD_LALT), pcchart::altText(ch)) << SDL_GetKeyName(key);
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
