// Painting over a window from another X client, as a lost picture looks:
// the X server sends the window no exposure for it. Apart from the tests
// that hold the game's display, since Xlib's own Display type would clash
// with the seam's name there.
#pragma once

#include <string>

// Fills the window (its id in decimal) on the X display with black; false
// when the display cannot be reached.
bool paintWindowBlack(const std::string& display, const std::string& window);
