// Console key presses to PC key texts.
#include "wincon/wincon_keys.h"

#include <iterator>

namespace {

// Virtual-key codes (winuser.h) of the keys with a rule of their own.
constexpr std::uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;

// The grey editing keys and their keypad twins (Num Lock off) give the same
// virtual keys, told apart only by the enhanced flag: the PC gives both the
// same codes. VK_CLEAR is the keypad's 5 with Num Lock off.
constexpr ConsoleExtendedKey kExtended[] = {
    {0x26, PcKey::Up},     {0x28, PcKey::Down},     {0x25, PcKey::Left},   {0x27, PcKey::Right},
    {0x24, PcKey::Home},   {0x23, PcKey::End},      {0x21, PcKey::PageUp}, {0x22, PcKey::PageDown},
    {0x2D, PcKey::Insert}, {0x2E, PcKey::Delete},   {0x0C, PcKey::Centre},
    {0x70, PcKey::F1},     {0x71, PcKey::F2},       {0x72, PcKey::F3},     {0x73, PcKey::F4},
    {0x74, PcKey::F5},     {0x75, PcKey::F6},       {0x76, PcKey::F7},     {0x77, PcKey::F8},
    {0x78, PcKey::F9},     {0x79, PcKey::F10},      {0x7A, PcKey::F11},    {0x7B, PcKey::F12},
};
static_assert(std::size(kExtended) == static_cast<std::size_t>(PcKey::F12) + 1, "one row for every PcKey");

// Ctrl+Enter is the PC's line feed, Ctrl+Backspace its delete (127).
constexpr ConsoleControlKey kControl[] = {
    {kVkEscape, 27, 27},
    {kVkReturn, 13, 10},
    {kVkBack, 8, 127},
    {kVkTab, 9, 0},
};

bool held(std::uint32_t state, std::uint32_t bits) { return (state & bits) != 0; }

}  // namespace

const std::span<const ConsoleExtendedKey> kConsoleExtendedKeys = kExtended;
const std::span<const ConsoleControlKey> kConsoleControlKeys = kControl;

std::string consoleKeyText(const ConsoleKeyPress& press) {
    const bool ctrl = held(press.controlState, kConsoleLeftCtrl | kConsoleRightCtrl);
    const bool alt = held(press.controlState, kConsoleLeftAlt | kConsoleRightAlt);
    const bool shift = held(press.controlState, kConsoleShift);
    const char32_t ch = press.character >= 0xD800 && press.character < 0xE000 ? 0 : press.character;

    // AltGr is Ctrl with the right Alt: what it types is a character.
    if (ctrl && alt && ch >= 32) return pcTypedCharText(ch);

    for (const ConsoleExtendedKey& k : kConsoleExtendedKeys) {
        // With Num Lock on, the keypad gives its own virtual keys and digits.
        if (k.virtualKey == press.virtualKey && ch == 0)
            return pcExtendedKeyText(k.key, pcModifierHeld(ctrl, alt, shift));
    }
    for (const ConsoleControlKey& k : kConsoleControlKeys) {
        if (k.virtualKey != press.virtualKey) continue;
        if (k.virtualKey == kVkTab && shift && !ctrl && !alt) return pcBackTabText();
        if (alt && !ctrl) return pcAltText(static_cast<char32_t>(k.code));
        if (ctrl) return k.ctrlCode ? pcControlText(k.ctrlCode) : std::string{};
        return pcControlText(k.code);
    }
    // Ctrl with a letter, by the key, whatever the layout made of it.
    if (ctrl && !alt && press.virtualKey >= 'A' && press.virtualKey <= 'Z')
        return pcCtrlLetterText(static_cast<char32_t>(press.virtualKey));
    // Ctrl with [ \ ] 6 - gives the PC's codes 27 to 31, as the console does.
    if (ctrl && !alt && ch >= 27 && ch <= 31) return pcControlText(static_cast<int>(ch));
    if (alt && !ctrl) {
        // The letter keys by the key itself, as Alt may come with no character.
        if (press.virtualKey >= 'A' && press.virtualKey <= 'Z')
            return pcAltText(static_cast<char32_t>(press.virtualKey));
        return ch >= 32 ? pcAltText(ch) : std::string{};
    }
    if (ctrl) return {};
    return pcTypedCharText(ch);
}
