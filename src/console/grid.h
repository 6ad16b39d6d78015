// The screen model: 25 rows by 80 columns of cells, each a code page 437
// code and the colour it was drawn in. Rows and columns count from 1, as on
// screen. Rows 1 to 24 scroll; row 25 never does.
// The background is always black, so a cell needs no background colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kScrollRows = 24;

struct Cell {
    std::uint8_t code = 32;
    std::uint8_t colour = 0;
    bool operator==(const Cell&) const = default;
};

struct Grid {
    std::array<Cell, kRows * kColumns> cells{};

    Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
    const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }

    // Rows first..last become blank and black.
    void clearRows(int first, int last);
    // Rows 2..24 move up one row; row 1 is lost, row 24 becomes blank.
    void scrollRowsUp();
    // The 80 codes of a row, as raw bytes.
    std::string rowText(int row) const;

    bool operator==(const Grid&) const = default;
};
