// Grids to text and back, for the tools and the tests' captures. Reading
// is strict, so that a damaged capture is refused rather than half read.
#include "console/grid_text.h"

namespace {

// Writes a grid as hexadecimal digits and reads it back in the same order, row by row and cell by
// cell. Both directions must agree on three digits per cell and a line feed per row.
constexpr char kHex[] = "0123456789ABCDEF";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string gridToText(const Grid& grid) {
    std::string text;
    // 25 rows of 241 codes, 6025 in all, so the text grows without a new allocation.
    text.reserve(kRows * (kColumns * 3 + 1));
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = grid.at(row, column);
            text += kHex[cell.code >> 4];
            text += kHex[cell.code & 15];
            text += kHex[cell.colour & 15];
        }
        text += '\n';
    }
    return text;
}

bool gridFromText(std::string_view text, Grid& grid) {
    // Cells are gathered in a local grid, so a failure halfway leaves the caller's grid untouched.
    Grid read;
    std::size_t at = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (at + 3 > text.size()) return false;
            const int high = hexDigit(text[at]), low = hexDigit(text[at + 1]), colour = hexDigit(text[at + 2]);
            if (high < 0 || low < 0 || colour < 0) return false;
            read.at(row, column) = Cell{static_cast<std::uint8_t>(high * 16 + low), static_cast<std::uint8_t>(colour)};
            at += 3;
        }
        // A carriage return before the line feed is accepted, so captures with either kind of line
        // end can be read.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at >= text.size() || text[at] != '\n') return false;
        ++at;
    }
    // Anything behind row 25, even one more empty line, makes the text invalid.
    if (at != text.size()) return false;
    grid = read;
    return true;
}
