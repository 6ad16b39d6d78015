// UTF-8 as the displays read it from their keyboards: the terminal's bytes,
// SDL's text input and the page's key names.
//
// Invariants: only well-formed UTF-8 gives a character; an overlong form, a
// surrogate, a value past U+10FFFF, a stray continuation byte or a sequence
// cut short gives none.
#pragma once

#include <cstddef>
#include <string_view>

// Decodes the character at text[i], moving i past it; -1 for a malformed or
// unfinished one, i then passing its first byte only.
long decodeUtf8(std::string_view text, std::size_t& i);
