// The question draw: seeds the generator from the clock, draws distinct
// questions and shuffles both name lists, then tosses the coin.
#pragma once

#include "game/game.h"

// Seeds the generator from the clock once, then draws as below.
void drawQuestions(Game& game);
// Draws from the generator as it stands: fills slots 1..N of the drawn
// questions with different bank numbers and reorders both name lists, one
// exchange per list for every pair of slots of every attempt. Returns the
// number of attempts made.
long drawFromCurrentState(Game& game);
// 0: the men are questioned first; 1: the women.
int tossCoin(Game& game);
