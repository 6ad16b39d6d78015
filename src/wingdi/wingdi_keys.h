// The window's key messages as the PC's key texts. A key press comes as
// WM_KEYDOWN (WM_SYSKEYDOWN with Alt) with its virtual key, and the
// character it typed, if any, as WM_CHAR after it: the keys whose PC code
// comes from the key itself (the extended keys, ESC, Enter, Backspace,
// Tab, Ctrl and Alt with a key) are read from the press, every other from
// the character.
//
// Invariants: pure functions of the messages' numbers (virtual-key codes,
// read through the Windows displays' shared table, and characters), the
// system's own, so the mapping is tested on every build;
// a press whose key gives a character returns "" and its WM_CHAR gives the
// text, so no key gives two; "" also for what the PC could not type.
#pragma once

#include <cstdint>
#include <string>

#include "pc/pc_keys.h"

struct WindowModifiers {
    bool ctrl = false, alt = false, shift = false;
};

// F11 and Alt+Enter: full screen and back, the desktop's keys, never the game's.
bool windowTogglesFullscreen(std::uint16_t virtualKey, WindowModifiers held);

// The PC's text for a key press read from the key; "" when the character
// it types gives it, or when it gives nothing.
std::string windowKeyDownText(std::uint16_t virtualKey, WindowModifiers held);

// The PC's text for a typed character (WM_CHAR); "" for the control
// characters, which come from their keys.
std::string windowCharText(char32_t ch);
