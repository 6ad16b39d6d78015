// The console as the game found it, and the one routine that puts it back.
//
// Invariants: the game draws in the player's own screen buffer, inside
// the part the console window shows, which is saved cell by cell first.
// saveConsole() runs before the game changes anything; restoreConsole()
// may run any number of times from any way out (the game's end, an
// exception, exit(), std::terminate) and does its work once per
// takeConsole(): the window's cells written back, the buffer's size,
// colours, colour table and cursor (place, size, visibility), both modes
// and both code pages as they were, and the keys typed for the game and
// never read dropped.
#pragma once

#include "wincon/wincon_windows.h"

// Records the console's state as found; false when the handles are no
// console. Arms restoreConsole() for exit() and std::terminate.
bool saveConsole(HANDLE input, HANDLE output);

// Takes the console for the game: the PC's colours in the colour table,
// the cursor hidden, the given input mode; from here on restoreConsole()
// has work to do.
void takeConsole(DWORD inputMode);

// The console as saveConsole() found it.
void restoreConsole();

// The part of the buffer the console window showed, as found (inclusive).
SMALL_RECT foundWindow();
