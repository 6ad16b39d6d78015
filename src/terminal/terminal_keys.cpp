// Terminal keys to PC key texts.
#include "terminal/terminal_keys.h"

#include <curses.h>

#include <iterator>

#include "pc/pc_keys.h"

namespace {

// Turns what curses reports for a key into PC key text by two routes. Numeric codes pass through a
// switch, with function keys split off first and decoded by arithmetic; terminfo names are cut
// into a base and a modifier digit. takeKeyCode tries the name only when the code gave an empty
// text and lies above KEY_MAX, so an empty result also steers the lookup.
std::string pcKeyText(PcKey key, PcModifier modifier = PcModifier::None) { return pcExtendedKeyText(key, modifier); }

// The grey editing keys by their terminfo names.
struct Named {
    std::string_view name;
    PcKey key;
};
// Names stand without their modifier digit, since keyTextForKeyName cuts it off before comparing.
constexpr Named kEditing[] = {
    {"kUP", PcKey::Up},     {"kDN", PcKey::Down},    {"kLFT", PcKey::Left}, {"kRIT", PcKey::Right},
    {"kHOM", PcKey::Home},  {"kEND", PcKey::End},    {"kPRV", PcKey::PageUp}, {"kNXT", PcKey::PageDown},
    {"kIC", PcKey::Insert}, {"kDC", PcKey::Delete},
};

// F1 to F12 in order: curses numbers them 1 to 12.
constexpr PcKey kFunctionKeys[] = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4,  PcKey::F5,  PcKey::F6,
                                   PcKey::F7, PcKey::F8, PcKey::F9, PcKey::F10, PcKey::F11, PcKey::F12};
static_assert(std::size(kFunctionKeys) == 12, "one row for each of F1 to F12");

// Function keys: xterm-style terminals send Shift+Fn as F(n+12), Ctrl+Fn as
// F(n+24) and Alt+Fn as F(n+48).
std::string functionKey(int n) {
    if (n < 1) return {};
    if (n <= 12) return pcKeyText(kFunctionKeys[n - 1]);
    // Each block of twelve is shifted back to index 0 to 11: n = 15 gives index 2, Shift+F3.
    if (n <= 24) return pcKeyText(kFunctionKeys[n - 13], PcModifier::Shift);
    if (n <= 36) return pcKeyText(kFunctionKeys[n - 25], PcModifier::Ctrl);
    // 37 to 48 match no block and fall through to the empty text.
    if (n >= 49 && n <= 60) return pcKeyText(kFunctionKeys[n - 49], PcModifier::Alt);
    return {};
}

}  // namespace

std::string keyTextForCode(int key) {
    // The subtraction recovers n for functionKey; 61 to 63 pass this test but give an empty text
    // there.
    if (key >= KEY_F(1) && key <= KEY_F(63)) return functionKey(key - KEY_F0);
    switch (key) {
    // Shifted variants share the plain key's text, so Shift is lost here.
    case KEY_UP: case KEY_SR: return pcKeyText(PcKey::Up);
    case KEY_DOWN: case KEY_SF: return pcKeyText(PcKey::Down);
    case KEY_LEFT: case KEY_SLEFT: return pcKeyText(PcKey::Left);
    case KEY_RIGHT: case KEY_SRIGHT: return pcKeyText(PcKey::Right);
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return pcKeyText(PcKey::Home);
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return pcKeyText(PcKey::End);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return pcKeyText(PcKey::PageUp);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return pcKeyText(PcKey::PageDown);
    case KEY_B2: return pcKeyText(PcKey::Centre);
    case KEY_IC: case KEY_SIC: return pcKeyText(PcKey::Insert);
    case KEY_DC: case KEY_SDC: return pcKeyText(PcKey::Delete);
    case KEY_BTAB: return pcBackTabText();
    case KEY_BACKSPACE: return pcControlText(8);
    case KEY_ENTER: return pcControlText(13);
    default: return {};
    }
}

std::string keyTextForKeyName(std::string_view name) {
    // Also keeps back() from being called on an empty name.
    if (name.size() < 3) return {};
    char modifier = name.back();
    // "kDC3" splits into "kDC" and '3', which gives Alt+Delete.
    std::string_view base = name.substr(0, name.size() - 1);
    for (const Named& k : kEditing) {
        if (k.name != base) continue;
        switch (modifier) {
        case '2': return pcKeyText(k.key, PcModifier::Shift);
        case '3': case '4': return pcKeyText(k.key, PcModifier::Alt);   // Alt, Alt+Shift
        case '5': case '6': return pcKeyText(k.key, PcModifier::Ctrl);  // Ctrl, Ctrl+Shift
        default: return {};
        }
    }
    return {};
}
