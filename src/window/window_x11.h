// What the window needs from X11 itself, beyond SDL. Every function does
// nothing (or finds nothing) on other video drivers or where the build has
// no X11.
#pragma once

#include <SDL.h>

#include <string>

#include "start/start.h"

// How a broken connection is reported (the program's own one-line
// complaint); until set, a plain line on standard error.
void reportLostDisplayBy(void (*complain)(const Complaint& what));

// Takes Xlib's errors from here on. An error naming a window or drawable
// that no longer exists is ignored: requests still on their way when the
// window goes (the game ending on a close request, another program
// destroying it) are harmless then. Every other error goes on to the
// handler that was there before. A connection to the X server that breaks
// ends the program at once with "the display closed" and status 1, in
// place of Xlib's own message: nothing is left to show or restore.
void takeXErrors();

// Asks SDL for the X events of its windows as system events, so that
// windowDestroyed can see them.
void watchForDestroyedWindow();
// True when the event says that another program destroyed `window`.
bool windowDestroyed(const SDL_Event& event, SDL_Window* window);

// The bits a pixel of the screen that shows `window`, or 0 where unknown.
int desktopDepth(SDL_Window* window);

// The Xft.dpi setting of the desktop that shows `window` (its X
// resources), or 0 where it has none.
double desktopXftDpi(SDL_Window* window);
