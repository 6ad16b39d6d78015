// The grid as console cells and the runs of them a present writes.
#include "wincon/wincon_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CellCase {
    const char* what;
    // The code is a code page 437 byte and the colour a number: {130, 9} is e acute in light blue.
    Cell cell;
    // The glyph as one UTF-16 unit; the colour number passes through unchanged unless the glyph is
    // a blank.
    ConsoleCell expected;
};

class ConsoleCells : public testing::TestWithParam<CellCase> {};

TEST_P(ConsoleCells, AreTheGlyphInThePcColourOnBlack) {
    EXPECT_EQ(consoleCell(GetParam().cell), GetParam().expected) << GetParam().what;
}

// A blank is one console cell whatever its colour: grey on black.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConsoleCells,
    testing::Values(CellCase{"a letter in cyan", {65, 3}, {u'A', 3}},
                    CellCase{"the heart in red", {3, 4}, {u'\u2665', 4}},
                    CellCase{"the darkest shade in light grey", {176, 7}, {u'\u2591', 7}},
                    CellCase{"e acute in light blue", {130, 9}, {u'\u00E9', 9}},
                    CellCase{"the smiling face, code 1", {1, 15}, {u'\u263A', 15}},
                    CellCase{"code 27, an arrow", {27, 8}, {u'\u2190', 8}},
                    CellCase{"brown", {35, 6}, {u'#', 6}},
                    CellCase{"a blank in red", {32, 4}, {u' ', 7}},
                    CellCase{"code 0", {0, 12}, {u' ', 7}},
                    CellCase{"code 255", {255, 14}, {u' ', 7}}));

// Takes the grid by value and returns the changed copy, so calls can be nested and the caller's
// grid stays as it was. Rows and columns count from 1.
Grid withCell(Grid grid, int row, int column, Cell cell) {
    grid.at(row, column) = cell;
    return grid;
}

struct RunCase {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // row, column
    // Two changed cells in a row share a run when fewer than this many unchanged cells lie between
    // them. With 8, columns 5 and 12 (six between) join, while 5 and 14 (eight between) stay
    // apart.
    int joinGap;
    // Each run is row, first column, last column, both ends included, so a single cell has the
    // same column twice.
    std::vector<ConsoleRun> runs;
};

class ChangedRuns : public testing::TestWithParam<RunCase> {};

TEST_P(ChangedRuns, CoverEveryChangedCellAndLittleElse) {
    const RunCase& c = GetParam();
    Grid shown, wanted;
    for (auto [row, column] : c.changed) wanted = withCell(wanted, row, column, Cell{'X', 7});
    EXPECT_EQ(changedRuns(shown, wanted, c.joinGap), c.runs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, ChangedRuns,
    testing::Values(RunCase{"nothing changed", {}, 8, {}},
                    RunCase{"one cell", {{3, 10}}, 8, {{3, 10, 10}}},
                    RunCase{"the last cell of the screen", {{25, 80}}, 8, {{25, 80, 80}}},
                    RunCase{"neighbours", {{1, 1}, {1, 2}, {1, 3}}, 8, {{1, 1, 3}}},
                    RunCase{"a gap shorter than the join", {{2, 5}, {2, 12}}, 8, {{2, 5, 12}}},
                    RunCase{"a gap as long as the join", {{2, 5}, {2, 14}}, 8, {{2, 5, 5}, {2, 14, 14}}},
                    RunCase{"never across rows", {{4, 80}, {5, 1}}, 8, {{4, 80, 80}, {5, 1, 1}}},
                    RunCase{"no joining", {{6, 1}, {6, 3}}, 1, {{6, 1, 1}, {6, 3, 3}}}));

// Codes 32 and 0 both become the grey blank, so the grids must be compared as console cells:
// comparing code and colour would send both.
TEST(ChangedRunsTest, ABlankRecolouredChangesNothing) {
    Grid shown, wanted;
    wanted.at(10, 40) = Cell{32, 12};
    wanted.at(11, 40) = Cell{0, 5};
    EXPECT_TRUE(changedRuns(shown, wanted, 8).empty());
}

// The code is the same on both sides, so comparing glyphs alone would miss this.
TEST(ChangedRunsTest, AGlyphRecolouredIsSent) {
    Grid shown = withCell(Grid{}, 7, 7, Cell{'A', 3}), wanted = withCell(Grid{}, 7, 7, Cell{'A', 5});
    EXPECT_EQ(changedRuns(shown, wanted, 8), (std::vector<ConsoleRun>{{7, 7, 7}}));
}

TEST(ConsoleCellsTest, ComeRowAfterRow) {
    Grid grid = withCell(withCell(Grid{}, 1, 2, Cell{'B', 2}), 2, 1, Cell{'C', 4});
    const std::vector<ConsoleCell> cells = consoleCells(grid);
    // Stops here on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(cells.size(), 2000u);
    EXPECT_EQ(cells[1], (ConsoleCell{u'B', 2}));
    // The index is (row - 1) * 80 + column - 1, so row 2, column 1 is 80.
    EXPECT_EQ(cells[80], (ConsoleCell{u'C', 4}));
    EXPECT_EQ(cells[0], ConsoleCell{});
}

}  // namespace
