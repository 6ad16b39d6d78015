// Console key presses to PC key texts.
#include "wincon/wincon_keys.h"

#include "winkeys/virtual_keys.h"

namespace {

bool held(std::uint32_t state, std::uint32_t bits) { return (state & bits) != 0; }

}  // namespace

std::string consoleKeyText(const ConsoleKeyPress& press) {
    const bool ctrl = held(press.controlState, kConsoleLeftCtrl | kConsoleRightCtrl);
    const bool alt = held(press.controlState, kConsoleLeftAlt | kConsoleRightAlt);
    const bool shift = held(press.controlState, kConsoleShift);
    const char32_t ch = press.character >= 0xD800 && press.character < 0xE000 ? 0 : press.character;

    // AltGr is Ctrl with the right Alt: what it types is a character.
    if (ctrl && alt && ch >= 32) return pcTypedCharText(ch);

    const PcModifier modifier = pcModifierHeld(ctrl, alt, shift);
    // With Num Lock on, the keypad gives its own virtual keys and digits.
    if (const std::optional<PcKey> key = virtualExtendedKey(press.virtualKey); key && ch == 0)
        return pcExtendedKeyText(*key, modifier);
    // ESC, Enter, Backspace and Tab by the key: under wine ESC comes with no
    // character.
    if (std::optional<std::string> text = virtualControlKeyText(press.virtualKey, modifier)) return *text;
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
