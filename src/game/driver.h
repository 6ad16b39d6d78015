// The game from the title box to the endless results show.
#pragma once

#include "game/game.h"

// Plays one game on the platform and returns the exit status. Ends only
// through GameOver (ESC, or a signal), which it catches.
int runGame(Platform& platform);
// The game's steps in order; throws GameOver when the game ends. Tests call
// this to look at the game state afterwards.
void playGame(Game& game);
// Draws the title box.
void drawTitleBox(Console& con);
// Counts the bank up to its sentinel.
int countBank(QuestionBank& bank);
// Creates every per-player and per-couple list from the settings.
void createLists(Game& game);
