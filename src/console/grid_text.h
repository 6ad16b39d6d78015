// A grid as plain text, for tools and test captures: 25 lines, one per row,
// each 80 cells of three hexadecimal digits, the code (two) then the colour
// (one). "B24" is code 178 in red.
#pragma once

#include <string>
#include <string_view>

#include "console/grid.h"

std::string gridToText(const Grid& grid);

// False, leaving grid as it was, when text is not 25 such lines.
bool gridFromText(std::string_view text, Grid& grid);
