// A console on the scripted display, opened, for tests of printing rules.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_display.h"

struct ConsoleFixture : ::testing::Test {
    ScriptedDisplay display;
    Console con;

    ConsoleFixture() {
        con.display = &display;
        openDisplay(con);
    }

    // Codes of one row, columns first..last.
    std::string cells(int row, int first = 1, int last = kColumns) const {
        return con.grid.rowText(row).substr(first - 1, last - first + 1);
    }
    // Fills every row with its own letter, so moves and scrolls are visible.
    void fillRows() {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) con.grid.at(r, c) = Cell{static_cast<std::uint8_t>('A' + r - 1), 7};
    }
};
