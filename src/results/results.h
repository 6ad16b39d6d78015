// Affinity scoring, the three rankings and the endless results show.
#pragma once

#include "game/game.h"

void showAnalysisScreen(Game& game);
void computeAffinities(Game& game);
int couplePercent(const Game& game, int man, int woman);
int likedPercent(const Game& game, Group group, int index);
void buildRankings(Game& game);
[[noreturn]] void runResultsShow(Game& game);
