// The printing rules, as scripts of console operations and the cells and
// cursor they must leave behind.
#include <algorithm>
#include <functional>
#include <vector>

#include "support/console_fixture.h"

namespace {

// A stretch of one row that must hold exactly this text when the script is done. Rows and columns
// count from 1.
struct Expected {
    int row;
    int first;
    std::string text;  // codes from column first on
};

// One printing script with what it must leave on a screen filled by fillRows. Only the stretches
// listed in rows are compared, so a case names the cells its rule touches and the neighbours that
// must survive. A cursorColumn of 81 means that column 80 has been written and the move to the
// next row is still pending.
struct PrintCase {
    const char* name;
    std::function<void(Console&)> script;
    int cursorRow, cursorColumn;
    std::vector<Expected> rows;
};

// The alphabet over and over, so that a code lost or doubled at a row's end shifts all that
// follow. Of letters(85), 80 codes fill a row and the next one has index 80, 80 % 26 = 2, which is
// why the second row begins with "cdefg".
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Row 5 as fillRows leaves it, for the cases that must draw nothing there. It has to stand above
// kPrintCases, whose initialisation copies it.
const std::string kRow5 = std::string(80, 'E');

// GoogleTest finds this by the type's namespace and shows the case's name in a failure instead of
// the struct's bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class PrintRules : public ConsoleFixture, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintRules, LeavesCellsAndCursor) {
    // Each row gets its own letter first (D in row 4, E in row 5, X in row 24, Y in row 25), so a
    // drawn blank differs from an untouched cell and a scrolled row shows where it came from.
    fillRows();
    GetParam().script(con);
    EXPECT_EQ(con.row, GetParam().cursorRow);
    EXPECT_EQ(con.column, GetParam().cursorColumn);
    // The last column is inclusive: "yF" from column 1 reads columns 1 and 2, the y just drawn and
    // an F that must be untouched.
    for (const auto& e : GetParam().rows)
        EXPECT_EQ(cells(e.row, e.first, e.first + static_cast<int>(e.text.size()) - 1), e.text) << "row " << e.row;
}

// Text is placed as a whole item: "abc" at column 78 ends in column 80 and stays, at column 79 it
// would need column 81 and moves to the next row. Formatted text is not moved: its 21 codes from
// column 62 run two codes into row 4. The wrap waits for the next code, so "x" in column 80 leaves
// the cursor at 81 and "y" then goes to the next row. From row 24 that scrolls rows 1 to 24 first
// and leaves row 25 alone.
const PrintCase kPrintCases[] = {
    {"EightyBlanksClearTheRowOnly",
     [](Console& c) { moveCursor(c, 5, 1); printText(c, blanks(80)); endLine(c); },
     6, 1, {{4, 1, std::string(80, 'D')}, {5, 1, std::string(80, ' ')}, {6, 1, std::string(80, 'F')}}},
    {"EightyFirstCodeWrapsToNextRow",
     [](Console& c) { moveCursor(c, 5, 80); printText(c, "x"); drawCode(c, 'y'); },
     6, 2, {{5, 80, "x"}, {6, 1, "yF"}}},
    {"EightyFirstCodeOnRow24ScrollsFirst",
     [](Console& c) { moveCursor(c, 24, 80); printText(c, "x"); drawCode(c, 'y'); },
     24, 2, {{1, 1, "BBB"}, {23, 78, "XXx"}, {24, 1, "y "}, {25, 1, "YYY"}}},
    {"ItemThatDoesNotFitStartsOnNextRow",
     [](Console& c) { moveCursor(c, 5, 79); printText(c, "abc"); },
     6, 4, {{5, 79, "EE"}, {6, 1, "abcF"}}},
    {"ItemThatFitsExactlyStaysOnRow",
     [](Console& c) { moveCursor(c, 5, 78); printText(c, "abc"); },
     5, 81, {{5, 78, "abc"}, {6, 1, "F"}}},
    {"LongItemFromColumnOneRunsOn",
     [](Console& c) { moveCursor(c, 5, 1); printText(c, letters(85)); },
     6, 6, {{5, 1, letters(80)}, {6, 1, "cdefgF"}}},
    {"LineEndOnRow24ScrollsAndKeepsRow25",
     [](Console& c) { moveCursor(c, 24, 10); endLine(c); },
     24, 1, {{1, 1, "BB"}, {23, 1, std::string(80, 'X')}, {24, 1, std::string(80, ' ')}, {25, 1, "YY"}}},
    {"LineEndOnRow25GoesToRow24AndScrolls",
     [](Console& c) { moveCursor(c, 25, 10); endLine(c); },
     24, 1, {{1, 1, "BB"}, {24, 1, "  "}, {25, 1, "YY"}}},
    {"TabToFromColumnOneDraws19Blanks",
     [](Console& c) { moveCursor(c, 5, 1); tabTo(c, 20); },
     5, 20, {{5, 1, std::string(19, ' ') + "E"}}},
    {"TabToItsOwnColumnDrawsNothing",
     [](Console& c) { moveCursor(c, 5, 20); tabTo(c, 20); },
     5, 20, {{5, 1, kRow5}}},
    {"TabToBehindCursorEndsTheLine",
     [](Console& c) { moveCursor(c, 5, 25); tabTo(c, 20); },
     6, 20, {{5, 1, kRow5}, {6, 1, std::string(19, ' ') + "F"}}},
    {"FormattedRunsOnPastColumn80",
     [](Console& c) { moveCursor(c, 3, 62); printFormatted(c, "Domanda n. ##        ", {5}); },
     4, 3, {{3, 61, "CDomanda n.  5      "}, {4, 1, "  D"}}},
    {"FormattedTwoDigitQuestion",
     [](Console& c) { moveCursor(c, 3, 62); printFormatted(c, "Domanda n. ##        ", {21}); },
     4, 3, {{3, 73, "21"}}},
    {"FormattedOverflowGetsPercent",
     [](Console& c) { moveCursor(c, 5, 1); printFormatted(c, "[##]", {100}); },
     5, 7, {{5, 1, "[%100]E"}}},
    {"FormattedSetupLine",
     [](Console& c) { moveCursor(c, 19, 15); printFormatted(c, "Quante domande a testa devo fare ?  (min. ##, max ##)", {3, 21}); },
     19, 68, {{19, 15, "Quante domande a testa devo fare ?  (min.  3, max 21)S"}}},
    {"FormattedSingleField",
     [](Console& c) { moveCursor(c, 5, 30); printFormatted(c, "      Uomini: #       ", {7}); },
     5, 52, {{5, 29, "E      Uomini: 7       E"}}},
    {"NumberHasBlanksBothSides",
     [](Console& c) { moveCursor(c, 5, 1); printNumber(c, 7); },
     5, 4, {{5, 1, " 7 E"}}},
    {"NumberIsOneItem",
     [](Console& c) { moveCursor(c, 5, 78); printNumber(c, 42); },
     6, 5, {{5, 78, "EEE"}, {6, 1, " 42 F"}}},
    {"EmptyTextDoesNothing",
     [](Console& c) { moveCursor(c, 5, 81); printText(c, ""); },
     5, 81, {{6, 1, "F"}}},
};

// The case names become test names, so they must be unique within the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Console, PrintRules, ::testing::ValuesIn(kPrintCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Control codes: each starts from a cursor position and must end at another.
struct ControlCase {
    const char* name;
    int code;
    // Column 81 is a valid start: the cursor after a code drawn in column 80, before the wrap.
    int row, column;          // before
    int toRow, toColumn;      // after
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlCodes : public ConsoleFixture, public ::testing::WithParamInterface<ControlCase> {};

// The screen is not filled here because only the cursor is compared; what these codes do to the
// cells is checked further down.
TEST_P(ControlCodes, MoveTheCursor) {
    const auto& c = GetParam();
    moveCursor(con, c.row, c.column);
    drawCode(con, c.code);
    EXPECT_EQ(con.row, c.toRow);
    EXPECT_EQ(con.column, c.toColumn);
}

// Tab stops lie 8 apart, at 1, 9, 17 up to 73, then 81. From column 80 the next stop is therefore
// 81 on the same row, while from 81 the wrap comes first and the tab then runs from column 1 of
// row 6 to column 9. The cursor moves never cross between rows 24 and 25: down stops on 24, up
// stops on 25, and right from column 80 stays put on both.
const ControlCase kControlCases[] = {
    {"BeepStays", 7, 5, 10, 5, 10},
    {"TabFromColumn1", 9, 5, 1, 5, 9},
    {"TabFromAStopGoesToTheNext", 9, 5, 9, 5, 17},
    {"TabFromColumn80", 9, 5, 80, 5, 81},
    {"TabFromColumn81WrapsFirst", 9, 5, 81, 6, 9},
    {"LineFeedEndsLine", 10, 5, 10, 6, 1},
    {"ReturnEndsLine", 13, 5, 10, 6, 1},
    {"HomeGoesToTopLeft", 11, 20, 40, 1, 1},
    {"RightMoves", 28, 5, 10, 5, 11},
    {"RightFrom80WrapsOnRow23", 28, 23, 80, 24, 1},
    {"RightFrom81Wraps", 28, 5, 81, 6, 1},
    {"RightFrom80StaysOnRow24", 28, 24, 80, 24, 80},
    {"RightFrom80StaysOnRow25", 28, 25, 80, 25, 80},
    {"LeftMoves", 29, 5, 10, 5, 9},
    {"LeftFrom81", 29, 5, 81, 5, 80},
    {"LeftFromColumn1GoesUp", 29, 5, 1, 4, 80},
    {"LeftFromColumn1StaysOnRow1", 29, 1, 1, 1, 1},
    {"LeftFromColumn1StaysOnRow25", 29, 25, 1, 25, 1},
    {"UpMoves", 30, 5, 10, 4, 10},
    {"UpStaysOnRow1", 30, 1, 10, 1, 10},
    {"UpStaysOnRow25", 30, 25, 10, 25, 10},
    {"DownMoves", 31, 5, 10, 6, 10},
    {"DownStaysOnRow24", 31, 24, 10, 24, 10},
    {"DownStaysOnRow25", 31, 25, 10, 25, 10},
};

INSTANTIATE_TEST_SUITE_P(Console, ControlCodes, ::testing::ValuesIn(kControlCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ConsoleFixture, ControlCodesDrawNothingButTabBlanks) {
    fillRows();
    moveCursor(con, 5, 1);
    // After the beep the cursor goes right, up, down and left, so it ends where it began, at row
    // 5, column 1.
    printText(con, std::string("\a\x1c\x1e\x1f\x1d", 5));
    EXPECT_EQ(cells(5), kRow5);
    EXPECT_EQ(display.beeps(), 1);
    moveCursor(con, 5, 3);
    printText(con, "\t");
    // The tab from column 3 stops at column 9 and blanks the six cells it passes, columns 3 to 8.
    EXPECT_EQ(cells(5, 1, 10), "EE      EE");
}

TEST_F(ConsoleFixture, FormFeedBlanksRows1To24ButNotRow25) {
    fillRows();
    moveCursor(con, 10, 10);
    drawCode(con, 12);
    for (int r = 1; r <= kScrollRows; ++r) EXPECT_EQ(cells(r), std::string(80, ' ')) << r;
    // Row 25 lies outside the scrolling rows, so its letters must outlive the form feed.
    EXPECT_EQ(cells(25), std::string(80, 'Y'));
    EXPECT_EQ(con.row, 1);
    EXPECT_EQ(con.column, 1);
}

TEST_F(ConsoleFixture, EveryOtherCodeIsDrawnAsItsGlyph) {
    // The ten codes that act instead of drawing, which leaves 256 - 10 = 246 glyphs.
    const std::vector<int> controls = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
    moveCursor(con, 1, 1);
    int drawn = 0;
    for (int code = 0; code < 256; ++code) {
        if (std::find(controls.begin(), controls.end(), code) != controls.end()) continue;
        drawCode(con, code);
        // Glyphs follow one another without gaps for the skipped codes: code 8 is the eighth
        // drawn, so at is 7 and its cell is row 1, column 8. The last has at 245, row 4, column 6.
        int at = drawn++;
        EXPECT_EQ(con.grid.at(1 + at / 80, 1 + at % 80).code, code);
    }
    EXPECT_EQ(drawn, 246);
}

TEST_F(ConsoleFixture, CellsTakeTheCurrentColourAndClearingKeepsIt) {
    setColour(con, 4);
    moveCursor(con, 2, 3);
    printText(con, "ab");
    setColour(con, 9);
    EXPECT_EQ(con.grid.at(2, 3), (Cell{'a', 4}));
    EXPECT_EQ(con.grid.at(2, 4), (Cell{'b', 4}));
    clearScreen(con);
    // Cleared cells take colour 0, not the current 9, which stays in force for later printing.
    EXPECT_EQ(con.grid.at(2, 3), (Cell{' ', 0}));
    EXPECT_EQ(con.colour, 9);
    EXPECT_EQ(con.row, 1);
    EXPECT_EQ(con.column, 1);
}

// Cells, cursor and colour are all changed beforehand, so anything left over would show. Unlike
// clearScreen, opening also resets the colour.
TEST_F(ConsoleFixture, OpenDisplayStartsBlankAtHomeInWhite) {
    fillRows();
    moveCursor(con, 9, 9);
    setColour(con, 3);
    openDisplay(con);
    EXPECT_EQ(con.grid, Grid{});
    EXPECT_EQ(con.row, 1);
    EXPECT_EQ(con.column, 1);
    EXPECT_EQ(con.colour, 15);
}

}  // namespace
