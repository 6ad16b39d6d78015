// Bytes from a byte-stream keyboard (a terminal, a serial line) as the PC's
// key texts: UTF-8 characters, the control codes, ESC alone, ESC with a
// character behind it as Alt with that character, and the control sequences
// a key decoder such as curses did not take out, which give nothing.
//
// Invariants: the functions are pure and need no terminal library; bad
// UTF-8 and sequences cut short give nothing, never a wrong key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A character read from the keyboard. eraseChar is the terminal's erase
// character (-1 for none), taken as Backspace along with DEL and ^H.
std::string keyTextForChar(char32_t ch, int eraseChar);

// A character that came right behind an ESC, as terminals send Alt with a key.
std::string keyTextForAlt(char32_t ch);

// Bytes that arrived together, a key decoder (curses) having taken out the
// key sequences it knows, as the key texts they give, in order: UTF-8
// characters by keyTextForChar, ESC alone (nothing behind it) as ESC, ESC
// with a character behind it as Alt with that character, ESC ESC as ESC and
// whatever the second one starts, and the control sequences curses does not
// know (ESC [ ... final, ESC O and one character) as nothing: what a terminal
// sends together arrives together. keyFollows: a key that the decoder knows comes
// right behind these bytes, so an ESC at the end is Alt with that key, which
// gives the key itself. Bad UTF-8 and sequences cut short give nothing.
std::vector<std::string> keyTextsForBytes(std::string_view bytes, bool keyFollows, int eraseChar);
