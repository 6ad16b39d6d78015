// The PC's key texts, shared by every display: one code for a key that gives
// a character, code 0 and the key's scan code (scan code set 1) for one that
// does not. Each display maps its own key events onto these functions, so
// the same key gives the same text whatever shows the game.
//
// Invariants: the functions are pure; a key or a combination the PC keyboard
// could not produce gives "" and is dropped by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// How many keys wait at most, as in the PC's keyboard buffer: a key typed
// while that many wait is dropped. A one-second pause takes one waiting key,
// so ESC typed behind a burst of keys is seen within about 16 s.
constexpr std::size_t kPcKeyBufferKeys = 15;

// The keys that give no character, by what is printed on them.
enum class PcKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Centre,  // the keypad's 5 with Num Lock off
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The one modifier that changes an extended key's scan code. The PC gives
// Shift with an editing key as the key itself; Ctrl wins over Alt, which
// wins over Shift, when several are held.
enum class PcModifier { None, Shift, Ctrl, Alt };

// The modifier that counts among those held.
constexpr PcModifier pcModifierHeld(bool ctrl, bool alt, bool shift) {
    return ctrl ? PcModifier::Ctrl : alt ? PcModifier::Alt : shift ? PcModifier::Shift : PcModifier::None;
}

struct PcExtendedKey {
    PcKey key;
    std::string_view name;
    std::uint8_t plain, shift, ctrl, alt;  // scan codes; 0 where the PC gives nothing
};

// Every extended key with its four scan codes, one row per PcKey in the
// enum's order.
extern const std::span<const PcExtendedKey> kPcExtendedKeys;

// Code 0 and the scan code of an extended key with a modifier; "" when the
// PC gives nothing for that combination.
std::string pcExtendedKeyText(PcKey key, PcModifier modifier);

// Shift with Tab: code 0 and scan code 15.
std::string pcBackTabText();

// A character typed as text: its code page 437 code, or "" when the set
// lacks it. Typed text never acts as a control key: the glyphs of the codes
// that do something when printed or read as keys (7 to 13 and 27 to 31)
// give "", as do characters below 32, which come from their own keys.
std::string pcTypedCharText(char32_t ch);

// A control key, from its own key: Enter 13, Backspace 8, Tab 9, ESC 27,
// Ctrl with a letter 1 to 26 ('a' or 'A' gives 1).
std::string pcControlText(int code);
std::string pcCtrlLetterText(char32_t letter);

// Alt with a character key (letters, digits, punctuation, Backspace, Enter,
// Tab): code 0 and that key's scan code; Alt with the space bar gives a blank.
std::string pcAltText(char32_t ch);
