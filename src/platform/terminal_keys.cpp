// Terminal keys to PC key texts.
#include "platform/terminal_keys.h"

#include <curses.h>

#include "platform/terminal_cp437.h"

namespace {

std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

struct Named {
    std::string_view name;
    int plain, alt, ctrl;  // scan codes alone, with Alt, with Ctrl
};

// The grey editing keys by their terminfo names; Shift leaves them as they are.
constexpr Named kEditing[] = {
    {"kUP", 72, 152, 141},  {"kDN", 80, 160, 145},  {"kLFT", 75, 155, 115}, {"kRIT", 77, 157, 116},
    {"kHOM", 71, 151, 119}, {"kEND", 79, 159, 117}, {"kPRV", 73, 153, 132}, {"kNXT", 81, 161, 118},
    {"kIC", 82, 162, 146},  {"kDC", 83, 163, 147},
};

// Scan codes of the letter keys, a to z.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Function keys: F1 to F10 then F11 and F12, alone, with Shift, Ctrl and Alt.
// xterm-style terminals send Shift+Fn as F(n+12), Ctrl+Fn as F(n+24) and
// Alt+Fn as F(n+48).
int functionScan(int n) {
    if (n < 1) return 0;
    if (n <= 10) return 58 + n;
    if (n <= 12) return 122 + n;            // F11 133, F12 134
    if (n <= 22) return 84 + (n - 13);      // Shift+F1..F10 84..93
    if (n <= 24) return 135 + (n - 23);     // Shift+F11, F12
    if (n <= 34) return 94 + (n - 25);      // Ctrl+F1..F10 94..103
    if (n <= 36) return 137 + (n - 35);     // Ctrl+F11, F12
    if (n >= 49 && n <= 58) return 104 + (n - 49);  // Alt+F1..F10 104..113
    if (n >= 59 && n <= 60) return 139 + (n - 59);  // Alt+F11, F12
    return 0;
}

}  // namespace

std::string keyTextForCode(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(63)) {
        int scan = functionScan(key - KEY_F0);
        return scan ? extended(scan) : std::string{};
    }
    switch (key) {
    case KEY_UP: case KEY_SR: return extended(72);
    case KEY_DOWN: case KEY_SF: return extended(80);
    case KEY_LEFT: case KEY_SLEFT: return extended(75);
    case KEY_RIGHT: case KEY_SRIGHT: return extended(77);
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return extended(71);
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return extended(79);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return extended(73);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return extended(81);
    case KEY_B2: return extended(76);
    case KEY_IC: case KEY_SIC: return extended(82);
    case KEY_DC: case KEY_SDC: return extended(83);
    case KEY_BTAB: return extended(15);
    case KEY_BACKSPACE: return code(8);
    case KEY_ENTER: return code(13);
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
        case '2': return extended(k.plain);           // Shift
        case '3': case '4': return extended(k.alt);   // Alt, Alt+Shift
        case '5': case '6': return extended(k.ctrl);  // Ctrl, Ctrl+Shift
        default: return {};
        }
    }
    return {};
}

std::string keyTextForChar(char32_t ch, int eraseChar) {
    if (ch == 8 || ch == 127 || (eraseChar > 0 && ch == static_cast<char32_t>(eraseChar))) return code(8);
    if (ch == 0) return extended(3);  // Ctrl+@, Ctrl+space
    if (ch < 32) return code(static_cast<int>(ch));  // Enter 13, Tab 9, ESC 27, Ctrl+letter 1..26
    int c = cp437FromUnicode(ch);
    return c < 0 ? std::string{} : code(c);
}

std::string keyTextForAlt(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return extended(kLetterScan[ch - 'a']);
    if (ch >= 'A' && ch <= 'Z') return extended(kLetterScan[ch - 'A']);
    if (ch >= '1' && ch <= '9') return extended(120 + static_cast<int>(ch - '1'));
    switch (ch) {
    case '0': return extended(129);
    case '-': return extended(130);
    case '=': return extended(131);
    case '[': return extended(26);
    case ']': return extended(27);
    case ';': return extended(39);
    case '\'': return extended(40);
    case '`': return extended(41);
    case '\\': return extended(43);
    case ',': return extended(51);
    case '.': return extended(52);
    case '/': return extended(53);
    case 8: case 127: return extended(14);  // Alt+Backspace
    case 13: return extended(28);           // Alt+Enter
    case 9: return extended(165);           // Alt+Tab
    case ' ': return code(' ');
    default: return {};
    }
}
