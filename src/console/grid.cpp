// The grid's two whole-row operations, the only ones that move or blank
// many cells at once: everything else writes one cell through at().
#include "console/grid.h"

#include <algorithm>

void Grid::clearRows(int first, int last) {
    std::fill(cells.begin() + (first - 1) * kColumns, cells.begin() + last * kColumns, Cell{});
}

void Grid::scrollRowsUp() {
    std::copy(cells.begin() + kColumns, cells.begin() + kScrollRows * kColumns, cells.begin());
    clearRows(kScrollRows, kScrollRows);
}

std::string Grid::rowText(int row) const {
    std::string text(kColumns, ' ');
    for (int column = 1; column <= kColumns; ++column) text[column - 1] = static_cast<char>(at(row, column).code);
    return text;
}
