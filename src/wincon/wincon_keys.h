// The Windows console's key events as the PC's key texts: one code for a
// key that gives a character, code 0 and the scan code for one that does
// not, Alt and Ctrl as the PC keyboard gives them.
//
// Invariants: pure functions of the event's fields, which are the console's
// own numbers (virtual-key codes, read through the Windows displays' shared
// table, and control-key state bits, fixed by the system and checked against
// its headers where the display is built), so that the mapping is tested on
// every build. A key or combination the PC could not type gives "" and is
// dropped.
#pragma once

#include <cstdint>
#include <string>

#include "pc/pc_keys.h"

// What a KEY_EVENT_RECORD says of one key press.
struct ConsoleKeyPress {
    std::uint16_t virtualKey = 0;
    char16_t character = 0;        // the UTF-16 unit typed, 0 for none
    std::uint32_t controlState = 0;  // the console's control-key state bits
};

// The control-key state bits of the console (wincon.h).
constexpr std::uint32_t kConsoleRightAlt = 0x0001;
constexpr std::uint32_t kConsoleLeftAlt = 0x0002;
constexpr std::uint32_t kConsoleRightCtrl = 0x0004;
constexpr std::uint32_t kConsoleLeftCtrl = 0x0008;
constexpr std::uint32_t kConsoleShift = 0x0010;

// The PC's key text for a key press; "" when it gives none.
std::string consoleKeyText(const ConsoleKeyPress& press);
