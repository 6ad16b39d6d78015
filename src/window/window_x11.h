// What the window needs from X11 itself, beyond SDL. Every function does
// nothing (or finds nothing) on other video drivers or where the build has
// no X11.
#pragma once

#include <SDL.h>

// Takes Xlib's errors from here on:
// - SDL wakes its event wait by sending an event to the game's window over
//   a second connection, and draws into it; a request that reaches the
//   server after the window is gone (the game ending on a close request,
//   another program destroying the window) names a window or drawable that
//   no longer exists. Such errors are ignored; every other error still
//   goes to the handler that was there before.
// - A connection to the X server that breaks (the server gone, the client
//   killed) ends the program at once with "the display closed" and status
//   1, in place of Xlib's own message (window_lost_display.h): nothing is
//   left to show or restore.
void installXErrorHandlers();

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

// Startup notification, for a launcher that shows that the game is starting
// (X11's startup notification; on Wayland SDL hands the launcher's
// XDG_ACTIVATION_TOKEN to the compositor itself):
// - takeStartupId takes the launcher's DESKTOP_STARTUP_ID out of the
//   environment, before any thread starts;
// - markStartup gives the window that id (_NET_STARTUP_ID), before it is
//   shown;
// - completeStartup, once the window is shown, tells the launcher that the
//   start is over ("remove"). Each does nothing without an id.
void takeStartupId();
void markStartup(SDL_Window* window);
void completeStartup(SDL_Window* window);
