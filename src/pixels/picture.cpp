// The grid drawn as the PC's 640 x 200 picture. A cell's pixels depend only
// on how it looks: its glyph in its colour, or all black when the glyph is
// empty or the colour is black. updatePicture moves the pixel rows of a
// scroll instead of drawing them again, then draws every grid row that still
// differs, so its result never depends on the scroll hint being right.
#include "pixels/picture.h"

#include <algorithm>
#include <cstring>

namespace {

// For each glyph row byte, its 8 pixels as 0 or 1, leftmost first, packed
// into one word; multiplying by a colour (at most 15) paints the set ones.
const std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        std::uint8_t pixels[8];
        for (int x = 0; x < 8; ++x) pixels[x] = static_cast<std::uint8_t>((bits >> (7 - x)) & 1);
        std::memcpy(&table[static_cast<std::size_t>(bits)], pixels, 8);
    }
    return table;
}();

constexpr std::size_t kRowBytes = static_cast<std::size_t>(kPictureWidth) * kCellPixels;  // one grid row

std::uint8_t* rowPixels(Picture& picture, int row) {
    return picture.pixels.data() + static_cast<std::size_t>(row - 1) * kRowBytes;
}

void drawRow(const Grid& grid, int row, Picture& picture) {
    std::uint8_t* top = rowPixels(picture, row);
    for (int column = 1; column <= kColumns; ++column) {
        const Cell cell = grid.at(row, column);
        const auto& glyph = kFont8x8[cell.code];
        std::uint8_t* at = top + (column - 1) * kCellPixels;
        for (int y = 0; y < kCellPixels; ++y) {
            const std::uint64_t pixels = kSpread[glyph[static_cast<std::size_t>(y)]] * cell.colour;
            std::memcpy(at + y * kPictureWidth, &pixels, 8);
        }
    }
}

// Codes whose glyph has no pixels.
const std::array<bool, 256> kEmptyGlyph = [] {
    std::array<bool, 256> empty{};
    for (std::size_t code = 0; code < 256; ++code)
        empty[code] = std::all_of(kFont8x8[code].begin(), kFont8x8[code].end(), [](std::uint8_t bits) { return bits == 0; });
    return empty;
}();

bool blank(const Cell& cell) { return cell.colour == 0 || kEmptyGlyph[cell.code]; }

// Whether two cells give the same pixels.
bool looksSame(const Cell& a, const Cell& b) {
    if (a == b) return true;
    const bool blankA = blank(a), blankB = blank(b);
    if (blankA || blankB) return blankA == blankB;
    return a.colour == b.colour && kFont8x8[a.code] == kFont8x8[b.code];
}

// Cells are two bytes with no padding, so rows compare as memory.
static_assert(sizeof(Cell) == 2);

bool rowEqual(const Grid& a, const Grid& b, int row) {
    return std::memcmp(&a.at(row, 1), &b.at(row, 1), kColumns * sizeof(Cell)) == 0;
}

bool rowLooksSame(const Grid& a, const Grid& b, int row) {
    if (rowEqual(a, b, row)) return true;
    for (int column = 1; column <= kColumns; ++column)
        if (!looksSame(a.at(row, column), b.at(row, column))) return false;
    return true;
}

// Rows 1 to 24 of the picture and of `shown` move up `by` rows; the rows
// that come in at the bottom are blank.
void scrollRowsUp(Picture& picture, Grid& shown, int by) {
    const std::size_t kept = static_cast<std::size_t>(kScrollRows - by) * kRowBytes;
    std::memmove(rowPixels(picture, 1), rowPixels(picture, 1 + by), kept);
    std::memset(rowPixels(picture, 1) + kept, 0, static_cast<std::size_t>(by) * kRowBytes);
    for (int i = 0; i < by; ++i) shown.scrollRowsUp();
}

}  // namespace

void renderPicture(const Grid& grid, Picture& picture) {
    for (int row = 1; row <= kRows; ++row) drawRow(grid, row, picture);
}

std::uint32_t updatePicture(Picture& picture, Grid& shown, const Grid& wanted, int scrolledRows) {
    std::uint32_t changed = 0;
    for (int row = 1; row <= kRows; ++row)
        if (!rowLooksSame(shown, wanted, row)) changed |= std::uint32_t{1} << (row - 1);

    const int by = std::clamp(scrolledRows, 0, kScrollRows);
    if (by > 0) scrollRowsUp(picture, shown, by);
    for (int row = 1; row <= kRows; ++row)
        if (!rowEqual(shown, wanted, row)) drawRow(wanted, row, picture);
    shown = wanted;
    return changed;
}
