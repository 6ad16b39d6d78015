// Affinity scoring, the three rankings and the endless results show.
//
// The affinity table holds whole counts of equal answer pairs, so every
// percentage is an exact integer quotient. A Ranking is a view over slots of
// the driver's lists: the couples' ranking over the couple lines and couple
// scores, each player ranking over its group's name list (whose names the
// display lines replace) and the first slots of the couple scores.
#pragma once

#include <span>

#include "game/game.h"

// The analysing screen: its text, then five one-second pauses (ESC ends the game).
void showAnalysisScreen(Game& game);
// Fills the affinity table from every pair of answer positions of every couple.
void computeAffinities(Game& game);
// 25 x equal pairs / N, rounded down.
int couplePercent(const Game& game, int man, int woman);
// The player's mean over all partners of the unrounded couple value, rounded down once.
int likedPercent(const Game& game, Group group, int index);

// Ranked lines and the values they are sorted by; texts[i] goes with values[i].
struct Ranking {
    std::span<Text> texts;
    std::span<int> values;
};

// 40 codes: man right-aligned, heart, woman left-aligned, 12 blanks, value in 3, " %".
Text coupleLine(const Text& man, const Text& woman, int value);
// 20 codes: name left-aligned in 10, value right-aligned in 8, " %".
Text playerLine(const Text& name, int value);
// Exchange sort, largest value first; entries of equal value are never exchanged
// with each other.
void sortRanking(Ranking ranking);
// Builds and sorts the couples', the men's and the women's rankings.
void buildRankings(Game& game);

// The endless upward scroll of the three rankings, one line a second. Ends
// only through ESC at one of its pauses.
[[noreturn]] void runResultsShow(Game& game);
