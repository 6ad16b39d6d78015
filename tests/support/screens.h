// Screens of the game for the renderer tests, drawn by the game's own code
// on the scripted platform.
#pragma once

#include <vector>

#include "console/grid.h"

// The first screen players see: the title box and the setup questions, as
// shown when the game first waits for a key.
Grid titleScreen();

// Every present of the results show of a game of two men and two women,
// with the scroll each one reports, over `seconds` of the show.
struct Present {
    Grid grid;
    int scrolledRows;
};
std::vector<Present> resultsShowPresents(double seconds);
