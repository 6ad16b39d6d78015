// The Windows half of the end requests, for the Windows displays: the
// event a display's own wait can sleep on (MsgWaitForMultipleObjects, a
// console's input wait) beside its messages or input, and a way to hand in
// a request the console handler never sees (a window's session ending).
//
// Invariants: an end request is a console control event plus one
// (CTRL_C_EVENT becomes 1), so 0 stays "none". The event is manual-reset:
// once set by the first request it stays set, so every wait after it
// returns at once; it exists from catchEndRequests() on.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The request for console control event `controlEvent`.
constexpr int endRequestOf(DWORD controlEvent) { return static_cast<int>(controlEvent) + 1; }

// The event set by the first end request; nullptr before catchEndRequests().
HANDLE endRequestEvent();

// Records an end request from elsewhere than the console (a window told
// that the session ends), as the console handler records its own: the
// first one counts, and the event and the wake function are fired.
void requestEnd(int request);
