// The grid's two whole-row operations, the only ones that move or blank
// many cells at once: everything else writes one cell through at().
#include "console/grid.h"

#include <algorithm>

void Grid::clearRows(int first, int last) {
    std::fill(cells.begin() + (first - 1) * kColumns, cells.begin() + last * kColumns, Cell{});
}

void Grid::scrollWindowUp() {
    std::copy(cells.begin() + kColumns, cells.begin() + kWindowRows * kColumns, cells.begin());
    clearRows(kWindowRows, kWindowRows);
}

std::string Grid::rowText(int row) const {
    std::string text(kColumns, ' ');
    for (int column = 1; column <= kColumns; ++column) text[column - 1] = static_cast<char>(at(row, column).code);
    return text;
}
