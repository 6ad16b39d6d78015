// The game from the title box to the endless results show.
#pragma once

#include "game/game.h"

// Plays one game on the platform and returns the exit status. Ends only
// through GameOver (ESC, a signal, or the display asked to end the game,
// as by a window's close button), which it catches.
int runGame(Platform& platform);
// The game's steps in order; ends only by throwing GameOver, since the
// results show at the end never returns. Tests call this to look at the
// game state afterwards.
[[noreturn]] void playGame(Game& game);
// Draws the title box.
void drawTitleBox(Console& con);
