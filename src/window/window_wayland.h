// What the window needs from Wayland itself, beyond SDL. Does nothing (finds
// nothing) on other video drivers or where the build has no Wayland client
// library.
#pragma once

#include <SDL.h>

#include <string>

// True unless the Wayland compositor that WAYLAND_DISPLAY names answers but
// offers no seat (no keyboard: a headless compositor's), which SDL 2.26's
// Wayland video cannot start on (it ends in a crash); that compositor's
// name in `compositor` then. A compositor that cannot be reached counts as
// fine here: SDL says why itself.
bool waylandHasSeat(std::string& compositor);

// True when `window` is on Wayland and the connection to the compositor
// has failed: the compositor ended or dropped the game. SDL reports that
// as a request to quit, which would otherwise end the game as a close does.
bool waylandConnectionLost(SDL_Window* window);
