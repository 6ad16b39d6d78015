// The setup screen: the three questions around the title box (how many
// men, how many women, how many questions each), whose answers size every
// list the game then makes.
//
// Invariants: the counts come back within their bounds (1 to 9 players a
// group, 3 to four fifths of the bank's questions); ESC in the field of the
// number of questions ends the game instead.
#pragma once

#include "game/game.h"

// Asks for the number of men, women and questions around the title box.
GameSettings runSetupScreen(Console& con, int bankSize);
