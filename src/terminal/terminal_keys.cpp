// Terminal keys to PC key texts.
#include "terminal/terminal_keys.h"

#include <curses.h>

#include "display/pc_keys.h"
#include "display/utf8.h"

namespace {

std::string extended(PcKey key, PcModifier modifier = PcModifier::None) { return pcExtendedKeyText(key, modifier); }

// The grey editing keys by their terminfo names.
struct Named {
    std::string_view name;
    PcKey key;
};
constexpr Named kEditing[] = {
    {"kUP", PcKey::Up},     {"kDN", PcKey::Down},    {"kLFT", PcKey::Left}, {"kRIT", PcKey::Right},
    {"kHOM", PcKey::Home},  {"kEND", PcKey::End},    {"kPRV", PcKey::PageUp}, {"kNXT", PcKey::PageDown},
    {"kIC", PcKey::Insert}, {"kDC", PcKey::Delete},
};

constexpr PcKey kFunctionKeys[12] = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4,  PcKey::F5,  PcKey::F6,
                                     PcKey::F7, PcKey::F8, PcKey::F9, PcKey::F10, PcKey::F11, PcKey::F12};

// Function keys: xterm-style terminals send Shift+Fn as F(n+12), Ctrl+Fn as
// F(n+24) and Alt+Fn as F(n+48).
std::string functionKey(int n) {
    if (n < 1) return {};
    if (n <= 12) return extended(kFunctionKeys[n - 1]);
    if (n <= 24) return extended(kFunctionKeys[n - 13], PcModifier::Shift);
    if (n <= 36) return extended(kFunctionKeys[n - 25], PcModifier::Ctrl);
    if (n >= 49 && n <= 60) return extended(kFunctionKeys[n - 49], PcModifier::Alt);
    return {};
}

void add(std::vector<std::string>& keys, std::string text) {
    if (!text.empty()) keys.push_back(std::move(text));
}

}  // namespace

std::string keyTextForCode(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(63)) return functionKey(key - KEY_F0);
    switch (key) {
    case KEY_UP: case KEY_SR: return extended(PcKey::Up);
    case KEY_DOWN: case KEY_SF: return extended(PcKey::Down);
    case KEY_LEFT: case KEY_SLEFT: return extended(PcKey::Left);
    case KEY_RIGHT: case KEY_SRIGHT: return extended(PcKey::Right);
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return extended(PcKey::Home);
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return extended(PcKey::End);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return extended(PcKey::PageUp);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return extended(PcKey::PageDown);
    case KEY_B2: return extended(PcKey::Centre);
    case KEY_IC: case KEY_SIC: return extended(PcKey::Insert);
    case KEY_DC: case KEY_SDC: return extended(PcKey::Delete);
    case KEY_BTAB: return pcBackTabText();
    case KEY_BACKSPACE: return pcControlText(8);
    case KEY_ENTER: return pcControlText(13);
    default: return {};
    }
}

std::string keyTextForKeyName(std::string_view name) {
    if (name.size() < 3) return {};
    char modifier = name.back();
    std::string_view base = name.substr(0, name.size() - 1);
    for (const Named& k : kEditing) {
        if (k.name != base) continue;
        switch (modifier) {
        case '2': return extended(k.key, PcModifier::Shift);
        case '3': case '4': return extended(k.key, PcModifier::Alt);   // Alt, Alt+Shift
        case '5': case '6': return extended(k.key, PcModifier::Ctrl);  // Ctrl, Ctrl+Shift
        default: return {};
        }
    }
    return {};
}

std::string keyTextForChar(char32_t ch, int eraseChar) {
    if (ch == 8 || ch == 127 || (eraseChar > 0 && ch == static_cast<char32_t>(eraseChar))) return pcControlText(8);
    if (ch == 0) return std::string{'\0', '\3'};  // Ctrl+@, Ctrl+space
    if (ch < 32) return pcControlText(static_cast<int>(ch));  // Enter 13, Tab 9, ESC 27, Ctrl+letter 1..26
    return pcTypedCharText(ch);
}

std::string keyTextForAlt(char32_t ch) { return pcAltText(ch); }

std::vector<std::string> keyTextsForBytes(std::string_view bytes, bool keyFollows, int eraseChar) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\x1b') {
            long c = decodeUtf8(bytes, i);
            if (c >= 0) add(keys, keyTextForChar(static_cast<char32_t>(c), eraseChar));
            continue;
        }
        ++i;
        if (i == bytes.size()) {
            if (!keyFollows) add(keys, pcControlText(27));
            break;
        }
        const char next = bytes[i];
        if (next == '\x1b') {  // the first ESC alone; the second starts again
            add(keys, pcControlText(27));
            continue;
        }
        if (next == '[' || next == 'O') {
            ++i;
            if (i == bytes.size()) {
                if (!keyFollows) add(keys, keyTextForAlt(static_cast<char32_t>(next)));
                break;
            }
            if (next == 'O') {  // SS3 and its one character
                decodeUtf8(bytes, i);
                continue;
            }
            // A control sequence: parameters and intermediates up to its final byte.
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
            if (i < bytes.size()) ++i;
            continue;
        }
        long c = decodeUtf8(bytes, i);
        if (c >= 0) add(keys, keyTextForAlt(static_cast<char32_t>(c)));
    }
    return keys;
}
