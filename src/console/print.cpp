// The printing rules: how codes are drawn, when a line ends early, when rows
// 1 to 24 scroll. Every character reaches the grid through drawCode.
#include "console/console.h"

namespace {

// Turns texts and numbers into cells on the grid and moves the cursor as it goes. printText, tabTo
// and printFormatted feed drawCode one code at a time; it either obeys a control code or passes
// the code to drawGlyph. Line ends, whether asked for or forced by a full row, come through
// lineEnd, which scrolls when the cursor is on row 24 or below and counts the scroll for the
// display.
void lineEnd(Console& con) {
    con.column = 1;
    if (con.row < kScrollRows) {
        ++con.row;
        return;
    }
    con.row = kScrollRows;  // row 25 goes back into the scroll rows
    con.grid.scrollRowsUp();
    ++con.scrolledRows;
    con.changed = true;
}

void drawGlyph(Console& con, int code) {
    // The wrap waits until another code is drawn, so a text that ends in column 80 of row 24 does
    // not scroll the screen by itself.
    if (con.column > kColumns) lineEnd(con);
    con.grid.at(con.row, con.column) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(con.colour)};
    ++con.column;
    con.changed = true;
}

// The stops are 9, 17 and so on up to 73 and 81; since 81 is one, a tab never runs past the end of
// its row.
bool atTabStop(int column) { return column >= 9 && (column - 1) % 8 == 0; }

// The digits of a whole number, "-" in front when negative.
Text digitsOf(double value) {
    Text t = numberText(value);
    return t[0] == ' ' ? t.substr(1) : t;
}

}  // namespace

void clearScreen(Console& con) {
    con.grid.clearRows(1, kRows);
    con.row = 1;
    con.column = 1;
    con.changed = true;
}

void setColour(Console& con, int colour) { con.colour = colour & 15; }

void moveCursor(Console& con, int row, int column) {
    con.row = row;
    con.column = column;
}

int centredColumn(const Text& text) {
    return static_cast<int>(wholePart((kColumns - static_cast<double>(text.size())) / 2));
}

void drawCode(Console& con, int code) {
    switch (code) {
    case 7:
        con.display->beep();
        return;
    case 9:
        // The first blank is drawn before the test, so a tab from column 9 moves on to 17 instead
        // of staying.
        do drawGlyph(con, ' ');
        while (!atTabStop(con.column));
        return;
    case 10:
    case 13:
        lineEnd(con);
        return;
    case 11:
        con.row = 1;
        con.column = 1;
        return;
    case 12:
        // Row 25 keeps its contents here, unlike in clearScreen.
        con.grid.clearRows(1, kScrollRows);
        con.changed = true;
        con.row = 1;
        con.column = 1;
        return;
    case 28:
        // From column 80 or 81 the cursor goes to the start of the next row; on rows 24 and 25 it
        // stays where it is, without a scroll.
        if (con.column < kColumns) {
            ++con.column;
        } else if (con.row < kScrollRows) {
            ++con.row;
            con.column = 1;
        }
        return;
    case 29:
        if (con.column > 1) {
            --con.column;
        } else if (con.row >= 2 && con.row <= kScrollRows) {
            --con.row;
            con.column = kColumns;
        }
        return;
    case 30:
        if (con.row >= 2 && con.row <= kScrollRows) --con.row;
        return;
    case 31:
        if (con.row < kScrollRows) ++con.row;
        return;
    default:
        drawGlyph(con, code);
    }
}

void printText(Console& con, const Text& text) {
    // In column 70 there is room for 11 codes, so a text of 12 starts on the next row. In column 1
    // a new row would give no more room, so a longer text just wraps.
    if (static_cast<int>(text.size()) > kColumns + 1 - con.column && con.column != 1) lineEnd(con);
    for (unsigned char c : text) drawCode(con, c);
}

void printNumber(Console& con, double x) { printText(con, numberText(x) + " "); }

void endLine(Console& con) { lineEnd(con); }

void tabTo(Console& con, int column) {
    int count = column - con.column;
    // From column 30 to column 10 this ends the line and draws 9 blanks. The gap is drawn, not
    // jumped over, so it erases what stood there.
    if (con.column > column) {
        lineEnd(con);
        count = column - 1;
    }
    for (int i = 0; i < count; ++i) drawCode(con, ' ');
}

void printFormatted(Console& con, const Text& format, std::initializer_list<double> values) {
    std::size_t place = 0;
    auto drawLiterals = [&] {
        while (place < format.size() && format[place] != '#') drawCode(con, static_cast<unsigned char>(format[place++]));
    };
    for (double value : values) {
        drawLiterals();
        if (place >= format.size()) break;
        std::size_t width = 0;
        while (place < format.size() && format[place] == '#') ++width, ++place;
        Text digits = digitsOf(value);
        // A field of three shows 7 with two blanks in front; 1234 does not fit and comes out whole
        // behind a "%", wider than its field.
        Text field = digits.size() > width ? "%" + digits : Text(width - digits.size(), ' ') + digits;
        for (unsigned char c : field) drawCode(con, c);
    }
    // This stops at a "#" as well, so when values run out first, the next field and everything
    // behind it stay undrawn.
    drawLiterals();
}
