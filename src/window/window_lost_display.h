// The desktop gone under the window (the X server or the Wayland compositor
// ended, the connection broken): nothing is left to show the game in or to
// give back, so the program ends at once with "the display closed" and
// status 1, whichever the video driver.
#pragma once

#include "start/start.h"

// How the end is reported (the program's own one-line complaint); until
// set, a plain line on standard error.
void reportLostDisplayBy(void (*complain)(const Complaint& what));

// Reports the display closed and ends the process with status 1.
[[noreturn]] void endForLostDisplay();
