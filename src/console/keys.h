// The keys a prompt looks for by name, as the key texts pollKey hands over:
// a key that gives a character is that one code.
#pragma once

#include <string_view>

constexpr std::string_view kEnterKey = "\r";      // code 13
constexpr std::string_view kBackspaceKey = "\b";  // code 8
constexpr std::string_view kEscKey = "\x1b";      // code 27
