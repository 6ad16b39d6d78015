// Signals, the terminal modes saved at start, and the one routine that gives
// the terminal back.
//
// Invariants: one terminal per process. Every signal whose default action
// ends the process is caught (unless whoever started the game had it
// ignored), so that no way out leaves the terminal raw: a signal that asks
// the program to end only sets a flag, and the game ends at its next wait; a
// fault (a crash, an abort) restores at once, in the handler, with write()
// and tcsetattr() alone, from a reset sequence worked out beforehand. SIGTSTP
// and SIGCONT set flags too: the display gives the terminal back and stops,
// and takes it again when continued, at its next wait or drawing. SIGKILL
// and SIGSTOP cannot be caught: SIGKILL leaves the terminal as it was, and
// after SIGSTOP the SIGCONT that follows redraws everything. restoreTerminal()
// is safe to call twice and does nothing while the terminal is not taken.
#pragma once

#include <csignal>

// Saves the terminal modes of standard input and output as they are before
// the game; returns the erase character, or -1 when there is none.
int saveTerminalModes();
// Puts the saved modes back, after the output written so far has gone out.
void putModesBack();

// Installs the handlers. Before curses starts: curses installs handlers of
// its own only for signals still at their default.
void installSignalHandlers();
// Restores at std::exit() and std::terminate() too.
void armLastResorts();

// The reset sequence every way out writes, worked out ahead for a fault
// handler, for a terminal of `lines` rows: the whole screen as the scroll
// region, attributes off, cursor shown, cursor keys normal, insert mode off,
// autowrap on, then the main screen.
void buildResetSequence(int lines);

// The terminal is now in the game's modes.
void markTerminalTaken();
bool terminalTaken();
// The one restore routine: the reset sequence for the terminal's size now,
// curses' way out, the saved modes.
void restoreTerminal();

// The signal that asked the program to end, or 0; setPendingEndSignal
// records one found otherwise (the terminal hung up).
int pendingEndSignal();
void setPendingEndSignal(int sig);
// Whether a SIGTSTP (a stop) or a SIGCONT (a continue) came since last asked.
bool consumeStopRequest();
bool consumeContinued();
bool jobControlPending();
// Stops the process as SIGTSTP would have; returns once it is continued.
void stopProcess();

// The signals whose handlers only set a flag, to be blocked while a waiting
// loop checks its flags and unblocked atomically as it sleeps (ppoll), so
// that none arrives unseen between the check and the sleep.
const sigset_t& flagSignals();
