// Starting the window display: all that the program's entry point sees of
// it. The display itself (window_display.h) is private to this folder.
#pragma once

#include <memory>

#include "console/display.h"
#include "host/host.h"
#include "start/start.h"

// The systems the window display exists on (its row in the program's table).
inline constexpr unsigned kWindowSystems = kPosixHost;

// True when this build has the window display (SDL2 was found).
bool windowBuilt();

// True when a window can open here (a desktop is reachable). Takes the
// end signals first, as starting the window does, since SDL may start
// threads.
bool windowAtHand();

// Opens the window, full screen if asked: nullptr, with the refusal and
// nothing left open, when it cannot.
std::unique_ptr<Display> startWindow(const DisplayRequest& request, Complaint& refusal);
