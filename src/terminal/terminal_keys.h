// Terminal keys as the PC's key texts: one code for a key that gives a
// character, code 0 and the key's scan code (scan code set 1) for one that
// does not. An empty text means the key gives nothing and is dropped.
//
// Invariants: the functions are pure; a key the PC could not type (a
// character code page 437 lacks, an unknown escape sequence) gives "".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A curses key code (KEY_UP, KEY_F(1), ...).
std::string keyTextForCode(int cursesKey);

// A key that curses knows only by its terminfo name, such as "kUP5"
// (Ctrl with up); the digit is xterm's modifier number.
std::string keyTextForKeyName(std::string_view name);

// A character read from the terminal. eraseChar is the terminal's erase
// character, taken as Backspace along with DEL and ^H.
std::string keyTextForChar(char32_t ch, int eraseChar);

// A character that came right behind an ESC, as terminals send Alt with a key.
std::string keyTextForAlt(char32_t ch);

// Bytes that arrived from the terminal together, curses having taken out the
// key sequences it knows, as the key texts they give, in order: UTF-8
// characters by keyTextForChar, ESC alone (nothing behind it) as ESC, ESC
// with a character behind it as Alt with that character, ESC ESC as ESC and
// whatever the second one starts, and the control sequences curses does not
// know (ESC [ ... final, ESC O and one character) as nothing: what a terminal
// sends together arrives together. keyFollows: a key that curses knows comes
// right behind these bytes, so an ESC at the end is Alt with that key, which
// gives the key itself. Bad UTF-8 and sequences cut short give nothing.
std::vector<std::string> keyTextsForBytes(std::string_view bytes, bool keyFollows, int eraseChar);
