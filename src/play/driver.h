// The conductor above the phases: it runs setup, names, the draw, the
// questions and the results in order over one Game it owns. It sits in a
// room of its own so that the phases include the game state below them and
// nothing below includes a phase.
#pragma once

#include "game/game.h"

// Plays one game on the display and returns the exit status. Ends only
// through GameOver (ESC, a signal, or the display asked to end the game,
// as by a window's close button), which it catches.
int runGame(Display& display);
// The game's steps in order; ends only by throwing GameOver, since the
// results show at the end never returns. Tests call this to look at the
// game state afterwards.
[[noreturn]] void playGame(Game& game);
// The title box stays on screen around the setup questions, which draw
// only their own rows; exposed so that the setup screen's tests see it whole.
void drawTitleBox(Console& con);
