// Starting the terminal display: all that the program's entry point sees of
// it. The display itself (terminal_platform.h) is private to this folder.
#pragma once

#include <memory>
#include <string>

#include "console/platform.h"
#include "host/host.h"

// The systems the terminal display exists on (its row in the program's table).
inline constexpr unsigned kTerminalSystems = kPosixHost;

// True when this build has the terminal display (ncursesw was found).
bool terminalBuilt();

// True when the program was started from a terminal: standard input and
// output are both one.
bool terminalAtHand();

// Takes the terminal for the game: nullptr, with a one-line reason and the
// terminal untouched, when it cannot (not a terminal, too small, unknown).
std::unique_ptr<Platform> startTerminal(const DisplayRequest& request, std::string& problem);
