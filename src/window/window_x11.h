// What the window needs from X11 itself, beyond SDL.
#pragma once

// SDL wakes its event wait by sending an event to the game's window over a
// second connection to the X server. One sent just as the window is being
// destroyed (the game ending on a close request) can reach the server after
// the window is gone; Xlib's default handler then ends the process with
// status 1 instead of the game's own. From this call on, an error that names
// a window that no longer exists is ignored; every other error still goes
// to the handler that was there before. Does nothing on other video drivers
// or where the build has no X11.
void tolerateRequestsToDestroyedWindows();
