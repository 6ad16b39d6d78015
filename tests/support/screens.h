// Screens of the game for the renderer tests, drawn by the game's own code
// on the scripted display.
#pragma once

#include <string>
#include <vector>

#include "console/grid.h"

// The first screen players see: the title box and the setup questions, as
// shown when the game first waits for a key.
Grid titleScreen();

// The screen shown when the game waits for the key after these keys, each
// pressed while it waited for one (the time of day noon).
Grid screenAfter(const std::vector<std::string>& keys);

// Every present of the results show of a game of two men and two women,
// with the scroll each one reports, over `seconds` of the show.
struct Present {
    Grid grid;
    int scrolledRows;
};
std::vector<Present> resultsShowPresents(double seconds);
