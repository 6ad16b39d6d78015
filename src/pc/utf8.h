// UTF-8 both ways, for every display: read from their keyboards (the
// terminal's bytes, SDL's text input, the page's key names) and written for
// the terminal's glyphs.
//
// Invariants: only well-formed UTF-8 gives a character; an overlong form, a
// surrogate, a value past U+10FFFF, a stray continuation byte or a sequence
// cut short gives none. Writing gives the shortest form, so that what is
// written reads back as the same character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the character at text[i], moving i past it; -1 for a malformed or
// unfinished one, i then passing its first byte only.
long decodeUtf8(std::string_view text, std::size_t& i);
// The UTF-8 of a character from U+0000 to U+10FFFF (surrogates excepted):
// one to four bytes.
std::string encodeUtf8(char32_t c);
