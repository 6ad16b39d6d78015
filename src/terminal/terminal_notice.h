// The notice shown in place of the grid while the terminal is smaller than the
// grid: in Italian, as every screen of the game.
//
// Invariants: each line fits the terminal's width and there are no more lines
// than the terminal's rows; words are never cut, and the size the game needs
// ("80 x 25") is always shown whole: the longest wording that fits is taken,
// down to the size alone, and to the size over three lines in a very narrow
// terminal. Nothing fits in a terminal of one column or no row: no lines.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> tooSmallNotice(int columns, int rows);
