// The page's keys as the PC keys they are, each mapping table walked whole
// against charts written here of which browser key is which PC key (the PC
// keys' own codes are the PC key table's, tested with it), and typed
// characters through code page 437.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "web/web_keys.h"
#include "pc/pc_key_chart.h"

namespace {

std::string one(int code) { return std::string(1, static_cast<char>(code)); }

WebKeyEvent keyEvent(std::string_view key, std::string_view code = "") {
    WebKeyEvent e;
    e.key = key;
    e.code = code;
    return e;
}
WebKeyEvent withShift(WebKeyEvent e) { e.shift = true; return e; }
WebKeyEvent withCtrl(WebKeyEvent e) { e.ctrl = true; return e; }
WebKeyEvent withAlt(WebKeyEvent e) { e.alt = true; return e; }

// What a PC key gives, by the PC keyboard's chart.
std::string pc(PcKey key, PcModifier modifier = PcModifier::None) { return pcchart::keyText(key, modifier); }

// The keys without a character, by KeyboardEvent.key.
struct NamedChart {
    const char* name;
    PcKey key;
};
constexpr NamedChart kNamedChart[] = {
    {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down},    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},         {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},    {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},    {"Clear", PcKey::Centre},
    {"F1", PcKey::F1}, {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4},   {"F5", PcKey::F5},
    {"F6", PcKey::F6}, {"F7", PcKey::F7}, {"F8", PcKey::F8}, {"F9", PcKey::F9},   {"F10", PcKey::F10},
    {"F11", PcKey::F11}, {"F12", PcKey::F12},
};

TEST(WebKeys, EveryNamedKeyGivesItsScanCodesWithEachModifier) {
    ASSERT_EQ(kWebNamedKeys.size(), std::size(kNamedChart));
    std::set<std::string_view> names;
    for (const WebNamedKey& k : kWebNamedKeys) names.insert(k.name);
    EXPECT_EQ(names.size(), kWebNamedKeys.size()) << "a name is listed twice";
    for (const NamedChart& c : kNamedChart) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.count(c.name));
        EXPECT_EQ(webKeyText(keyEvent(c.name)), pc(c.key));
        EXPECT_EQ(webKeyText(withShift(keyEvent(c.name))), pc(c.key, PcModifier::Shift));
        EXPECT_EQ(webKeyText(withCtrl(keyEvent(c.name))), pc(c.key, PcModifier::Ctrl));
        // Ctrl wins over Shift; Alt, with anything, stays the browser's.
        EXPECT_EQ(webKeyText(withShift(withCtrl(keyEvent(c.name)))), pc(c.key, PcModifier::Ctrl));
        EXPECT_EQ(webKeyText(withAlt(keyEvent(c.name))), "");
        EXPECT_EQ(webKeyText(withShift(withAlt(withCtrl(keyEvent(c.name))))), "");
    }
}

TEST(WebKeys, TheKeypadWithoutNumLockIsTheEditingKeysAndWithItTypesDigits) {
    EXPECT_EQ(webKeyText(keyEvent("ArrowUp", "Numpad8")), pc(PcKey::Up));
    EXPECT_EQ(webKeyText(keyEvent("Clear", "Numpad5")), pc(PcKey::Centre));
    EXPECT_EQ(webKeyText(keyEvent("8", "Numpad8")), "8");
    EXPECT_EQ(webKeyText(keyEvent("Enter", "NumpadEnter")), one(13));
}

// The physical character keys, by KeyboardEvent.code, and the character
// each gives on the US layout.
struct AltChart {
    const char* code;
    char32_t usChar;
};
constexpr AltChart kAltChart[] = {
    {"KeyQ", 'q'}, {"KeyW", 'w'}, {"KeyE", 'e'}, {"KeyR", 'r'}, {"KeyT", 't'}, {"KeyY", 'y'}, {"KeyU", 'u'},
    {"KeyI", 'i'}, {"KeyO", 'o'}, {"KeyP", 'p'}, {"KeyA", 'a'}, {"KeyS", 's'}, {"KeyD", 'd'}, {"KeyF", 'f'},
    {"KeyG", 'g'}, {"KeyH", 'h'}, {"KeyJ", 'j'}, {"KeyK", 'k'}, {"KeyL", 'l'}, {"KeyZ", 'z'}, {"KeyX", 'x'},
    {"KeyC", 'c'}, {"KeyV", 'v'}, {"KeyB", 'b'}, {"KeyN", 'n'}, {"KeyM", 'm'},
    {"Digit1", '1'}, {"Digit2", '2'}, {"Digit3", '3'}, {"Digit4", '4'}, {"Digit5", '5'}, {"Digit6", '6'},
    {"Digit7", '7'}, {"Digit8", '8'}, {"Digit9", '9'}, {"Digit0", '0'}, {"Minus", '-'}, {"Equal", '='},
    {"BracketLeft", '['}, {"BracketRight", ']'}, {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},
    {"Backslash", '\\'}, {"Comma", ','}, {"Period", '.'}, {"Slash", '/'}, {"Space", ' '},
};

// Alt with any key stays the browser's (its menus); Ctrl with a key whose
// layout prints no Latin letter gives the control code of the key's US
// letter, and nothing for the keys that are not letters.
TEST(WebKeys, AltWithEveryCharacterKeyStaysTheBrowsersAndCtrlTakesTheUsLetter) {
    for (const AltChart& c : kAltChart) {
        SCOPED_TRACE(c.code);
        // "ò" stands for whatever an Italian layout prints on the key.
        EXPECT_EQ(webKeyText(withAlt(keyEvent("\xC3\xB2", c.code))), "");
        EXPECT_EQ(webKeyText(withShift(withAlt(keyEvent("x", c.code)))), "");
        const bool letter = c.usChar >= 'a' && c.usChar <= 'z';
        EXPECT_EQ(webKeyText(withCtrl(keyEvent("\xD0\xB6", c.code))),  // Cyrillic zhe
                  letter ? one(static_cast<int>(c.usChar - 'a') + 1) : "");
    }
    EXPECT_EQ(webKeyText(withAlt(keyEvent("<", "IntlBackslash"))), "") << "a key the US PC keyboard lacks";
}

TEST(WebKeys, EnterBackspaceAndEscGiveTheirControlCodesAndTabStaysTheBrowsers) {
    struct Case {
        WebKeyEvent event;
        std::string text;
    };
    const Case cases[] = {
        {keyEvent("Enter", "Enter"), one(13)},
        {withShift(keyEvent("Enter", "Enter")), one(13)},
        {withCtrl(keyEvent("Enter", "Enter")), one(10)},
        {withAlt(keyEvent("Enter", "Enter")), ""},
        {keyEvent("Backspace", "Backspace"), one(8)},
        {withCtrl(keyEvent("Backspace", "Backspace")), one(127)},
        {withAlt(keyEvent("Backspace", "Backspace")), ""},
        {keyEvent("Tab", "Tab"), ""},
        {withShift(keyEvent("Tab", "Tab")), ""},
        {withAlt(keyEvent("Tab", "Tab")), ""},
        {withCtrl(keyEvent("Tab", "Tab")), ""},
        {keyEvent("Escape", "Escape"), one(27)},
        {withShift(keyEvent("Escape", "Escape")), one(27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event.key) + " shift " + std::to_string(c.event.shift) + " ctrl " +
                     std::to_string(c.event.ctrl) + " alt " + std::to_string(c.event.alt));
        EXPECT_EQ(webKeyText(c.event), c.text);
    }
}

TEST(WebKeys, CtrlWithEveryLetterGivesOneToTwentySix) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string key(1, letter);
        const std::string code = std::string("Key") + static_cast<char>(letter - 'a' + 'A');
        const std::string expected = one(letter - 'a' + 1);
        EXPECT_EQ(webKeyText(withCtrl(keyEvent(key, code))), expected) << key;
        const std::string upper(1, static_cast<char>(letter - 'a' + 'A'));
        EXPECT_EQ(webKeyText(withShift(withCtrl(keyEvent(upper, code)))), expected) << upper;
    }
    // The letter printed on the key counts (AZERTY's A sits on the Q key), and
    // where no Latin letter is printed, the key's US letter.
    EXPECT_EQ(webKeyText(withCtrl(keyEvent("a", "KeyQ"))), one(1));
    EXPECT_EQ(webKeyText(withCtrl(keyEvent("\xD1\x84", "KeyA"))), one(1));  // Cyrillic ef
    // Ctrl with a digit gives the PC nothing: it stays the browser's.
    EXPECT_EQ(webKeyText(withCtrl(keyEvent("1", "Digit1"))), "");
}

TEST(WebKeys, TypedCharactersGiveTheirCodePage437Codes) {
    struct Case {
        const char* key;  // UTF-8
        std::string text;
    };
    const Case cases[] = {
        {"a", "a"}, {"Z", "Z"}, {"7", "7"}, {" ", " "}, {"?", "?"}, {"~", "~"},
        {"\xC3\xA8", one(138)},  // è
        {"\xC3\xA9", one(130)},  // é
        {"\xC3\xA0", one(133)},  // à
        {"\xC3\xB2", one(149)},  // ò
        {"\xC3\xB9", one(151)},  // ù
        {"\xC3\xAC", one(141)},  // ì
        {"\xC3\x88", ""},        // È: not in code page 437
        {"\xC2\xA3", one(156)},  // £
        {"\xC2\xB0", one(248)},  // °
        {"\xC2\xA7", one(21)},   // §
        {"\xE2\x82\xAC", ""},    // €: not in code page 437
        {"\xE2\x99\xA5", one(3)},  // ♥
        {"\xF0\x9F\x98\x80", ""},  // an emoji
        {"\xC3", ""},              // cut-off UTF-8
        {"Dead", ""}, {"Unidentified", ""}, {"Shift", ""}, {"Control", ""}, {"Alt", ""}, {"CapsLock", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(webKeyText(keyEvent(c.key, "KeyA")), c.text) << c.key;
        EXPECT_EQ(webKeyText(withShift(keyEvent(c.key, "KeyA"))), c.text) << c.key << " with Shift";
    }
}

TEST(WebKeys, AltGrTypesTheCharacterOnTheKeyAndMetaLeavesEveryKeyToTheBrowser) {
    WebKeyEvent bracket = withAlt(withCtrl(keyEvent("[", "BracketLeft")));  // AltGr+è, Italian
    bracket.altGraph = true;
    EXPECT_EQ(webKeyText(bracket), "[");
    WebKeyEvent at = keyEvent("@", "Semicolon");  // AltGr+ò where AltGr is not reported as Ctrl+Alt
    at.altGraph = true;
    EXPECT_EQ(webKeyText(at), "@");
    for (const char* key : {"a", "Enter", "ArrowUp", "F5", "Escape", "Tab"}) {
        WebKeyEvent e = keyEvent(key, "KeyA");
        e.meta = true;
        EXPECT_EQ(webKeyText(e), "") << key;
    }
}

}  // namespace
