// The signals that end the program, for a display that sleeps in a
// library's event wait (the window's SDL): they are blocked in every thread
// and taken by one watcher thread with sigwait(), so no handler runs at all:
// the watcher records the first signal and wakes the display's wait, which
// then ends the game, gives the display back and raises the signal again
// with its default action.
//
// Invariants: takeEndSignals() runs before any other thread starts (the
// threads a display library and the audio libraries start inherit the blocked set), and
// at most once per process; the wake function is called only from the
// watcher thread, never after it was cleared.
#pragma once

#include "posix/signal_defaults.h"

// Blocks every signal whose default action ends the process (except SIGKILL
// and SIGSTOP, which cannot be caught, and those the parent left ignored)
// and starts the watcher. Safe to call twice.
void takeEndSignals();

// The first signal that asked the program to end, or 0.
int watchedEndSignal();

// What the watcher calls after recording a signal, to wake the game's
// wait; nullptr for nothing. Setting it waits for a running call to finish.
void setSignalWake(void (*wake)());
