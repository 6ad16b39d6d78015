// The picture view: the bands it scales for a set of changed rows (worked
// by hand from the scaling rule: output line y of a picture h lines tall
// shows picture row floor(y * 200 / h), so the first line of picture row p
// is ceil(p * h / 200)), the buffer those bands fill and the lines they
// leave alone, and when a new place gives a fresh buffer.
#include <gtest/gtest.h>

#include <vector>

#include "pixels/picture_view.h"

namespace {

constexpr std::uint32_t row(int r) { return 1u << (r - 1); }
constexpr std::uint32_t kBlack = 0xFF000000u;

struct BandCase {
    const char* what;
    int width, height;
    std::uint32_t rows;
    std::vector<LineBand> bands;
};

}  // namespace

TEST(PictureView, ScalesOneBandForEachRunOfChangedRows) {
    const BandCase cases[] = {
        {"1:1, rows 1-2 and 5", 640, 200, row(1) | row(2) | row(5), {{0, 16}, {32, 40}}},
        // 480 lines: row 3 starts at picture row 16, ceil(16 * 2.4) = 39.
        {"2.4 lines a row, rows 1-2 and 5", 640, 480, row(1) | row(2) | row(5), {{0, 39}, {77, 96}}},
        {"the last row ends at the last line", 640, 480, row(25), {{461, 480}}},
        {"every row, one band", 1280, 960, kEveryRow, {{0, 960}}},
        {"every other row, thirteen bands", 64, 200, 0x1555555u,
         {{0, 8}, {16, 24}, {32, 40}, {48, 56}, {64, 72}, {80, 88}, {96, 104}, {112, 120}, {128, 136},
          {144, 152}, {160, 168}, {176, 184}, {192, 200}}},
        // 100 lines: row r covers lines 4(r-1) to 4r; a row never vanishes.
        {"half height", 320, 100, row(2) | row(3), {{4, 12}}},
        {"no rows", 640, 200, 0, {}},
        {"no place yet", 0, 0, kEveryRow, {}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        PictureView view;
        view.clear();
        view.place({0, 0, c.width, c.height});
        const ChangedBands changed = view.scale(c.rows);
        ASSERT_EQ(changed.count, static_cast<int>(c.bands.size()));
        for (int i = 0; i < changed.count; ++i) {
            EXPECT_EQ(changed.bands[i].first, c.bands[i].first) << "band " << i;
            EXPECT_EQ(changed.bands[i].end, c.bands[i].end) << "band " << i;
        }
    }
}

TEST(PictureView, FillsTheBandsWithTheScaledPictureAndLeavesTheRestAlone) {
    // A white full block in row 2, column 1 and in row 4, column 80; rows 2
    // and 4 changed, so their lines are scaled and row 3's stay black.
    Grid grid;
    grid.at(2, 1) = Cell{219, 15};
    grid.at(4, 80) = Cell{219, 15};
    PictureView view;
    view.clear();
    view.place({10, 20, 640, 200});
    EXPECT_EQ(view.update(grid, 0), row(2) | row(4));
    const ChangedBands changed = view.scale(row(2) | row(4));
    ASSERT_EQ(changed.count, 2);
    const std::uint32_t white = 0xFF000000u | kPcPalette[15];
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBlock = (y >= 8 && y < 16 && x < 8) || (y >= 24 && y < 32 && x >= 632);
            const std::uint32_t pixel = view.line(y)[x];
            ASSERT_EQ(pixel, inBlock ? white : kBlack) << "x " << x << ", y " << y;
        }
    }
    EXPECT_EQ(view.shown(), grid);
}

TEST(PictureView, AFreshBlackBufferOnlyWhenTheSizeChanges) {
    PictureView view;
    Grid grid;
    grid.at(1, 1) = Cell{219, 15};
    view.update(grid, 0);
    EXPECT_TRUE(view.place({0, 0, 640, 200}));
    view.scale(row(1));
    const std::uint32_t white = 0xFF000000u | kPcPalette[15];
    ASSERT_EQ(view.line(0)[0], white);
    // Moved, not resized: the scaled lines stay.
    EXPECT_FALSE(view.place({5, 7, 640, 200}));
    EXPECT_EQ(view.area().x, 5);
    EXPECT_EQ(view.area().y, 7);
    EXPECT_EQ(view.line(0)[0], white);
    // Resized: every pixel opaque black until scaled again.
    EXPECT_TRUE(view.place({0, 0, 1280, 400}));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1280; ++x) ASSERT_EQ(view.line(y)[x], kBlack);
    // Cleared: the picture of a blank grid, every row changed against it.
    view.clear();
    EXPECT_EQ(view.shown(), Grid{});
    EXPECT_EQ(view.update(grid, 0), row(1));
}
