// Starting the Windows window display: all that the program's entry point
// sees of it. The display itself (wingdi_display.h) is private to this
// folder.
#pragma once

#include <memory>
#include "console/display.h"
#include "host/host.h"
#include "start/start.h"

// The systems the window display exists on (its row in the program's table).
inline constexpr unsigned kWingdiSystems = kWindowsHost;

// True when this build has the window display (a Windows build).
bool wingdiBuilt();

// True when a window can open here: a desktop the program may draw on.
bool wingdiAtHand();

// Opens the window, full screen if asked: nullptr, with a one-line reason
// and nothing left open, when it cannot.
std::unique_ptr<Display> startWingdi(const DisplayRequest& request, Complaint& refusal);
