// The page's keys as PC key texts, each mapping table walked whole against
// charts written here from the PC keyboard's scan codes (scan code set 1, with
// the BIOS's codes for Shift, Ctrl and Alt) and code page 437.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "web/web_keys.h"

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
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

// The keys without a character: KeyboardEvent.key, then the scan codes
// alone, with Shift, with Ctrl and with Alt (0: the PC gives nothing).
struct NamedChart {
    const char* name;
    int plain, shift, ctrl, alt;
};
constexpr NamedChart kNamedChart[] = {
    {"ArrowUp", 72, 72, 141, 152},  {"ArrowDown", 80, 80, 145, 160}, {"ArrowLeft", 75, 75, 115, 155},
    {"ArrowRight", 77, 77, 116, 157}, {"Home", 71, 71, 119, 151},    {"End", 79, 79, 117, 159},
    {"PageUp", 73, 73, 132, 153},   {"PageDown", 81, 81, 118, 161},  {"Insert", 82, 82, 146, 162},
    {"Delete", 83, 83, 147, 163},   {"Clear", 76, 76, 143, 0},
    {"F1", 59, 84, 94, 104},  {"F2", 60, 85, 95, 105},  {"F3", 61, 86, 96, 106},  {"F4", 62, 87, 97, 107},
    {"F5", 63, 88, 98, 108},  {"F6", 64, 89, 99, 109},  {"F7", 65, 90, 100, 110}, {"F8", 66, 91, 101, 111},
    {"F9", 67, 92, 102, 112}, {"F10", 68, 93, 103, 113}, {"F11", 133, 135, 137, 139},
    {"F12", 134, 136, 138, 140},
};

std::string scanText(int scan) { return scan ? ext(scan) : std::string{}; }

TEST(WebKeys, EveryNamedKeyGivesItsScanCodesWithEachModifier) {
    ASSERT_EQ(kWebNamedKeys.size(), std::size(kNamedChart));
    std::set<std::string_view> names;
    for (const WebNamedKey& k : kWebNamedKeys) names.insert(k.name);
    EXPECT_EQ(names.size(), kWebNamedKeys.size()) << "a name is listed twice";
    for (const NamedChart& c : kNamedChart) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.count(c.name));
        EXPECT_EQ(webKeyText(keyEvent(c.name)), scanText(c.plain));
        EXPECT_EQ(webKeyText(withShift(keyEvent(c.name))), scanText(c.shift));
        EXPECT_EQ(webKeyText(withCtrl(keyEvent(c.name))), scanText(c.ctrl));
        EXPECT_EQ(webKeyText(withAlt(keyEvent(c.name))), scanText(c.alt));
        // Ctrl wins over Alt and Shift; Alt wins over Shift.
        EXPECT_EQ(webKeyText(withShift(withAlt(withCtrl(keyEvent(c.name))))), scanText(c.ctrl));
        EXPECT_EQ(webKeyText(withShift(withAlt(keyEvent(c.name)))), scanText(c.alt));
    }
}

TEST(WebKeys, TheKeypadWithoutNumLockIsTheEditingKeysAndWithItTypesDigits) {
    EXPECT_EQ(webKeyText(keyEvent("ArrowUp", "Numpad8")), ext(72));
    EXPECT_EQ(webKeyText(keyEvent("Clear", "Numpad5")), ext(76));
    EXPECT_EQ(webKeyText(keyEvent("8", "Numpad8")), "8");
    EXPECT_EQ(webKeyText(keyEvent("Enter", "NumpadEnter")), one(13));
}

// The physical keys Alt combines with, by KeyboardEvent.code, and their scan codes.
struct AltChart {
    const char* code;
    int scan;  // -1: Alt with the space bar gives a blank
};
constexpr AltChart kAltChart[] = {
    {"KeyQ", 16}, {"KeyW", 17}, {"KeyE", 18}, {"KeyR", 19}, {"KeyT", 20}, {"KeyY", 21}, {"KeyU", 22},
    {"KeyI", 23}, {"KeyO", 24}, {"KeyP", 25}, {"KeyA", 30}, {"KeyS", 31}, {"KeyD", 32}, {"KeyF", 33},
    {"KeyG", 34}, {"KeyH", 35}, {"KeyJ", 36}, {"KeyK", 37}, {"KeyL", 38}, {"KeyZ", 44}, {"KeyX", 45},
    {"KeyC", 46}, {"KeyV", 47}, {"KeyB", 48}, {"KeyN", 49}, {"KeyM", 50},
    {"Digit1", 120}, {"Digit2", 121}, {"Digit3", 122}, {"Digit4", 123}, {"Digit5", 124}, {"Digit6", 125},
    {"Digit7", 126}, {"Digit8", 127}, {"Digit9", 128}, {"Digit0", 129}, {"Minus", 130}, {"Equal", 131},
    {"BracketLeft", 26}, {"BracketRight", 27}, {"Semicolon", 39}, {"Quote", 40}, {"Backquote", 41},
    {"Backslash", 43}, {"Comma", 51}, {"Period", 52}, {"Slash", 53}, {"Space", -1},
};

TEST(WebKeys, AltWithEveryCharacterKeyGivesThatKeysScanCodeWhateverTheLayoutPrintsOnIt) {
    ASSERT_EQ(kWebAltKeys.size(), std::size(kAltChart));
    for (const AltChart& c : kAltChart) {
        SCOPED_TRACE(c.code);
        const std::string expected = c.scan < 0 ? std::string(" ") : ext(c.scan);
        // "ò" stands for whatever an Italian layout prints on the key.
        EXPECT_EQ(webKeyText(withAlt(keyEvent("\xC3\xB2", c.code))), expected);
        EXPECT_EQ(webKeyText(withShift(withAlt(keyEvent("x", c.code)))), expected);
    }
    EXPECT_EQ(webKeyText(withAlt(keyEvent("<", "IntlBackslash"))), "") << "a key the US PC keyboard lacks";
}

TEST(WebKeys, EnterBackspaceTabAndEscGiveTheirControlCodes) {
    struct Case {
        WebKeyEvent event;
        std::string text;
    };
    const Case cases[] = {
        {keyEvent("Enter", "Enter"), one(13)},
        {withShift(keyEvent("Enter", "Enter")), one(13)},
        {withCtrl(keyEvent("Enter", "Enter")), one(10)},
        {withAlt(keyEvent("Enter", "Enter")), ext(28)},
        {keyEvent("Backspace", "Backspace"), one(8)},
        {withCtrl(keyEvent("Backspace", "Backspace")), one(127)},
        {withAlt(keyEvent("Backspace", "Backspace")), ext(14)},
        {keyEvent("Tab", "Tab"), one(9)},
        {withShift(keyEvent("Tab", "Tab")), ext(15)},
        {withAlt(keyEvent("Tab", "Tab")), ext(165)},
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
