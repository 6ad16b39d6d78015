// Starting the terminal display: all that the program's entry point sees of
// it. The display itself (terminal_display.h) is private to this folder.
#pragma once

#include <memory>

#include "console/display.h"
#include "host/host.h"
#include "start/start.h"

// The systems the terminal display exists on (its row in the program's table).
inline constexpr unsigned kTerminalSystems = kPosixHost;

// True when this build has the terminal display (ncursesw was found).
bool terminalBuilt();

// True when the program was started from a terminal: standard input and
// output are both one.
bool terminalAtHand();

// Takes the terminal for the game: nullptr, with the refusal and the
// terminal untouched, when it cannot (not a terminal, too small, unknown).
std::unique_ptr<Display> startTerminal(const DisplayRequest& request, Complaint& refusal);
