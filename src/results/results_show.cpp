// Placeholder until the results land.
#include "results/results.h"
#include "game/waiting.h"
void showAnalysisScreen(Game&) {}
void computeAffinities(Game&) {}
int couplePercent(const Game&, int, int) { return 0; }
int likedPercent(const Game&, Group, int) { return 0; }
void buildRankings(Game&) {}
void runResultsShow(Game& game) { for (;;) pauseOneSecond(game.console); }
