// The grid as console cells.
#include "wincon/wincon_cells.h"

#include "pc/cp437.h"

ConsoleCell consoleCell(const Cell& cell) {
    const char32_t glyph = cp437Glyph(cell.code);
    if (glyph == U' ') return ConsoleCell{};
    // Every glyph of the set lies in Unicode's first plane: one UTF-16 unit.
    return ConsoleCell{static_cast<char16_t>(glyph), static_cast<std::uint16_t>(cell.colour & 0x0F)};
}

std::vector<ConsoleRun> changedRuns(const Grid& shown, const Grid& wanted, int joinGap) {
    std::vector<ConsoleRun> runs;
    for (int row = 1; row <= kRows; ++row) {
        // Columns count from 1, so first == 0 means no run is open; starting afresh for each row
        // keeps a run from crossing rows.
        int first = 0, last = 0;
        for (int column = 1; column <= kColumns; ++column) {
            if (consoleCell(shown.at(row, column)) == consoleCell(wanted.at(row, column))) continue;
            // With joinGap 8, changes at columns 5 and 13 have 7 unchanged cells between them and
            // make one run, 5 to 13; at 5 and 14 there are 8, so the run closes at 5.
            if (first != 0 && column - last - 1 >= joinGap) {
                runs.push_back({row, first, last});
                first = 0;
            }
            if (first == 0) first = column;
            last = column;
        }
        if (first != 0) runs.push_back({row, first, last});
    }
    return runs;
}

std::vector<ConsoleCell> consoleCells(const Grid& grid) {
    std::vector<ConsoleCell> cells;
    cells.reserve(grid.cells.size());
    // WinconDisplay::send() finds a run's cells by row and column offset, so there must be one
    // console cell per grid cell, in the same order.
    for (const Cell& cell : grid.cells) cells.push_back(consoleCell(cell));
    return cells;
}
