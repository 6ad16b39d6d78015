// Starting the Windows console display: all that the program's entry point
// sees of it. The display itself (wincon_display.h) is private to this
// folder.
#pragma once

#include <memory>
#include "console/display.h"
#include "host/host.h"
#include "start/start.h"

// The systems the console display exists on (its row in the program's table).
inline constexpr unsigned kWinconSystems = kWindowsHost;

// True when this build has the console display (a Windows build).
bool winconBuilt();

// True when the program was started from a console: standard input and
// output are both one.
bool winconAtHand();

// Takes the console for the game: nullptr, with the refusal and the
// console untouched, when it cannot (not a console, too small).
std::unique_ptr<Display> startWincon(const DisplayRequest& request, Complaint& refusal);
