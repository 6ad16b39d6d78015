// The joining screen, drawn on the game's own 80 x 25 grid with the
// console's printing: the join link's QR code in half blocks, the link on a
// row of its own, and the players who joined, men and women, as they come.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

struct Joined {
    int side;  // 0 men, 1 women
    Text name;
};

// The QR code of the text as rows of modules (true: dark), with a quiet
// zone of light modules around it (four, or two for the longest links);
// empty when it cannot be made.
std::vector<std::vector<bool>> qrModules(const std::string& text);
// One row of cells for two rows of modules: the upper module in the cell's
// upper half, the lower in its lower half, light modules drawn (the glyph in
// white on the black screen), dark ones left black.
Text halfBlockRow(const std::vector<bool>& upper, const std::vector<bool>* lower);
// Draws the whole joining screen onto the console's grid.
void drawJoiningScreen(Console& con, const std::string& link, const std::vector<Joined>& joined);
