// The grid as the Windows console's cells, and which of them changed: each
// cell its code page 437 glyph as one UTF-16 unit with the PC colour as the
// attribute, on black.
//
// Invariants: pure functions. The console's attribute bits are the PC's
// colour bits (blue 1, green 2, red 4, bright 8), so the foreground is the
// colour number itself and the background 0. Every blank looks the same
// whatever colour it was drawn in, so all blanks are one console cell and
// recolouring a blank changes nothing on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "console/grid.h"

// One console cell: the fields of a CHAR_INFO.
struct ConsoleCell {
    char16_t glyph = u' ';
    std::uint16_t attribute = 7;
    bool operator==(const ConsoleCell&) const = default;
};

ConsoleCell consoleCell(const Cell& cell);

// A run of neighbouring cells of one row to send: columns first to last,
// counted from 1 as on screen.
struct ConsoleRun {
    int row, first, last;
    bool operator==(const ConsoleRun&) const = default;
};

// The runs that take the console from showing `shown` to showing `wanted`,
// in reading order. Unchanged cells between two changes are sent along
// when fewer than `joinGap` of them stand between, as one write of a few
// more cells costs less than a second write.
std::vector<ConsoleRun> changedRuns(const Grid& shown, const Grid& wanted, int joinGap);

// Every cell of the grid, row after row, as the console takes a rectangle.
std::vector<ConsoleCell> consoleCells(const Grid& grid);
