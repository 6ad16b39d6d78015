// Asking terminfo about a terminal type, and reading its strings in the form
// the game writes them.
//
// Invariants: capability strings come back with their padding removed:
// padding ("$<5>", "$<2*/>") is a delay that only a hardware terminal at a
// low line speed ever needed, written in the string for the library's output
// routine to turn into time; the game writes its strings itself, to
// terminal emulators (it needs UTF-8), so the delay is dropped rather than
// printed. Text that merely looks like padding but is not ("$<x>", "$<5")
// stays, as the library's output routine leaves it.
#pragma once

#include <string>
#include <string_view>

// Whether terminfo describes the terminal type; nothing is left allocated.
bool knownTerminalType(const char* term, int fd);

// The string without its padding.
std::string withoutPadding(std::string_view capability);

// A string capability of the current terminal without its padding, its
// parameters still in it; "" when the terminal lacks it.
std::string capabilityText(const char* name);
