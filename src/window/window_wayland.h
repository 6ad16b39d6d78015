// What the window needs from Wayland itself, beyond SDL. Does nothing (finds
// nothing) on other video drivers or where the build has no Wayland client
// library.
#pragma once

#include <SDL.h>

// True when `window` is on Wayland and the connection to the compositor
// has failed: the compositor ended or dropped the game. SDL reports that
// as a request to quit, which would otherwise end the game as a close does.
bool waylandConnectionLost(SDL_Window* window);
