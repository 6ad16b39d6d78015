// The PC keyboard's key texts, from the scan code chart of scan code set 1.
#include "pc/pc_keys.h"

#include <iterator>

#include "pc/cp437.h"

namespace {

// Builds the texts that stand for key presses: one byte for a character or control code, or a zero
// byte and a scan code for a key that has no character. Extended keys are looked up in a table
// with one scan code for each modifier, and Alt with a letter uses a table of its own. A key
// without a text gives an empty string, which PcKeyBuffer drops. The functions keep no state, so
// they can be called in any order.
std::string scanCodeText(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

// Scan codes of the letter keys, a to z.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The grey editing keys give the same codes as their keypad twins; Shift
// leaves them as they are. F11 and F12 came late and sit above 132.
constexpr PcExtendedKey kExtendedKeys[] = {
    {PcKey::Up, "Up", 72, 72, 141, 152},
    {PcKey::Down, "Down", 80, 80, 145, 160},
    {PcKey::Left, "Left", 75, 75, 115, 155},
    {PcKey::Right, "Right", 77, 77, 116, 157},
    {PcKey::Home, "Home", 71, 71, 119, 151},
    {PcKey::End, "End", 79, 79, 117, 159},
    {PcKey::PageUp, "Page Up", 73, 73, 132, 153},
    {PcKey::PageDown, "Page Down", 81, 81, 118, 161},
    {PcKey::Insert, "Insert", 82, 82, 146, 162},
    {PcKey::Delete, "Delete", 83, 83, 147, 163},
    {PcKey::Centre, "Keypad 5", 76, 76, 143, 0},
    {PcKey::F1, "F1", 59, 84, 94, 104},
    {PcKey::F2, "F2", 60, 85, 95, 105},
    {PcKey::F3, "F3", 61, 86, 96, 106},
    {PcKey::F4, "F4", 62, 87, 97, 107},
    {PcKey::F5, "F5", 63, 88, 98, 108},
    {PcKey::F6, "F6", 64, 89, 99, 109},
    {PcKey::F7, "F7", 65, 90, 100, 110},
    {PcKey::F8, "F8", 66, 91, 101, 111},
    {PcKey::F9, "F9", 67, 92, 102, 112},
    {PcKey::F10, "F10", 68, 93, 103, 113},
    {PcKey::F11, "F11", 133, 135, 137, 139},
    {PcKey::F12, "F12", 134, 136, 138, 140},
};

// One row per PcKey, in the enum's order: a key left out fails here.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kExtendedKeys); ++i)
        if (static_cast<std::size_t>(kExtendedKeys[i].key) != i) return false;
    return true;
}
// Both checks are needed: the size alone would miss two rows swapped, and the order alone would
// miss a row left off the end.
static_assert(std::size(kExtendedKeys) == static_cast<std::size_t>(PcKey::F12) + 1, "a PcKey without its row");
static_assert(inEnumOrder(), "the rows follow the enum");

}  // namespace

const std::span<const PcExtendedKey> kPcExtendedKeys = kExtendedKeys;

std::string pcExtendedKeyText(PcKey key, PcModifier modifier) {
    for (const PcExtendedKey& k : kPcExtendedKeys) {
        if (k.key != key) continue;
        int scan = k.plain;
        switch (modifier) {
        case PcModifier::None: break;
        case PcModifier::Shift: scan = k.shift; break;
        case PcModifier::Ctrl: scan = k.ctrl; break;
        case PcModifier::Alt: scan = k.alt; break;
        }
        // A 0 in the table means the combination has no text, as for Alt with Keypad 5. Codes
        // above 127, such as 133 for F11, are negative where char is signed, so compare them as
        // unsigned char.
        return scan ? scanCodeText(scan) : std::string{};
    }
    return {};
}

std::string pcBackTabText() { return scanCodeText(15); }

std::string pcTypedCharText(char32_t ch) {
    if (ch < 32) return {};
    int c = cp437FromUnicode(ch);
    // These codes have glyphs, but as single bytes they are also control keys. The note sign ♪ is
    // code 13, the very byte pcControlText(13) gives for Enter, so typing it would press Enter; 8
    // would be Backspace and 27 ESC.
    if (c < 0 || (c >= 7 && c <= 13) || (c >= 27 && c <= 31)) return {};
    return code(c);
}

std::string pcControlText(int c) { return code(c); }

std::string pcCtrlLetterText(char32_t letter) {
    // Counts from 1, so c gives 3 in either case.
    if (letter >= 'a' && letter <= 'z') return code(static_cast<int>(letter - 'a') + 1);
    if (letter >= 'A' && letter <= 'Z') return code(static_cast<int>(letter - 'A') + 1);
    return {};
}

std::string pcAltText(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return scanCodeText(kLetterScan[ch - 'a']);
    if (ch >= 'A' && ch <= 'Z') return scanCodeText(kLetterScan[ch - 'A']);
    // The codes follow the keyboard's top row, where 0 comes after 9: 1 gives 120, 3 gives 122, 9
    // gives 128, and 0 takes 129 below.
    if (ch >= '1' && ch <= '9') return scanCodeText(120 + static_cast<int>(ch - '1'));
    switch (ch) {
    case '0': return scanCodeText(129);
    case '-': return scanCodeText(130);
    case '=': return scanCodeText(131);
    case '[': return scanCodeText(26);
    case ']': return scanCodeText(27);
    case ';': return scanCodeText(39);
    case '\'': return scanCodeText(40);
    case '`': return scanCodeText(41);
    case '\\': return scanCodeText(43);
    case ',': return scanCodeText(51);
    case '.': return scanCodeText(52);
    case '/': return scanCodeText(53);
    case 8: case 127: return scanCodeText(14);  // Alt+Backspace
    case 13: return scanCodeText(28);           // Alt+Enter
    case 9: return scanCodeText(165);           // Alt+Tab
    // Alt changes nothing for the space bar: the text is the plain character, without a zero byte.
    case ' ': return code(' ');
    default: return {};
    }
}
