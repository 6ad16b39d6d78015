// The question draw: seeds the generator from the clock, draws distinct
// questions and shuffles both name lists, then tosses the coin.
#pragma once

#include "game/game.h"

void drawQuestions(Game& game);
// 0: the men are questioned first; 1: the women.
int tossCoin(Game& game);
