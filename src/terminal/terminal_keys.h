// Curses key codes as the PC's key texts: one code for a key that gives a
// character, code 0 and the key's scan code (scan code set 1) for one that
// does not. An empty text means the key gives nothing and is dropped.
//
// Invariants: the functions are pure; a key the PC could not type (a
// character code page 437 lacks, an unknown escape sequence) gives "".
#pragma once

#include <string>
#include <string_view>

// A curses key code (KEY_UP, KEY_F(1), ...).
std::string keyTextForCode(int cursesKey);

// A key that curses knows only by its terminfo name, such as "kUP5"
// (Ctrl with up); the digit is xterm's modifier number.
std::string keyTextForKeyName(std::string_view name);
