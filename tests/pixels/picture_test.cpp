// The renderer: cells drawn by hand-worked rules, whole screens against
// reference pictures, and updates, which must always equal a whole render
// and report exactly the grid rows whose pixels changed. The reference
// pictures (reference/*.png) were drawn by render_reference.py, a separate
// renderer, from the grids these tests build, and looked at by eye.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>

#include "console/grid_text.h"
#include "pixels/picture.h"
#include "pixels/png.h"
#include "png_reading.h"
#include "support/screens.h"

namespace {

std::unique_ptr<Picture> rendered(const Grid& grid) {
    auto picture = std::make_unique<Picture>();
    renderPicture(grid, *picture);
    return picture;
}

// The grid rows (bit r-1 for row r) in which two pictures differ, found
// pixel by pixel.
std::uint32_t differingRows(const Picture& a, const Picture& b) {
    std::uint32_t rows = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (a.at(x, y) != b.at(x, y)) rows |= std::uint32_t{1} << (y / 8);
    return rows;
}

std::string rowList(std::uint32_t rows) {
    std::string text;
    for (int r = 1; r <= kRows; ++r)
        if (rows >> (r - 1) & 1) text += std::to_string(r) + " ";
    return text.empty() ? "none" : text;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Compares the picture of grid, pixel for pixel, with a reference PNG in
// tests/pixels/reference. On a difference it leaves the picture and the
// grid text in the build folder, to look at or to make a new reference.
void expectReference(const Grid& grid, const std::string& name) {
    const auto picture = rendered(grid);
    const RgbImage reference = readPng(std::string(AMORI_PIXEL_TESTS "/reference/") + name + ".png");
    long wrong = 0;
    if (reference.problem.empty() && reference.width == kPictureWidth && reference.height == kPictureHeight) {
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                if (reference.at(x, y) != kPcPalette[picture->at(x, y)] && wrong++ < 5)
                    ADD_FAILURE() << name << ": pixel " << x << "," << y << " is " << std::hex
                                  << kPcPalette[picture->at(x, y)] << ", the reference has " << reference.at(x, y);
    } else {
        ADD_FAILURE() << name << ": reference unreadable or of another size: " << reference.problem;
        wrong = 1;
    }
    if (wrong) {
        const std::string actual = AMORI_TEST_OUTPUT "/" + name + "_actual";
        writeFile(actual + ".png", encodePicturePng(*picture));
        writeText(actual + ".grid", gridToText(grid));
        ADD_FAILURE() << wrong << " pixels differ; the picture is in " << actual << ".png";
    }
}

}  // namespace

TEST(Picture, CellIsItsGlyphInItsColourOnBlack) {
    Grid grid;
    grid.at(1, 1) = Cell{'A', 14};
    grid.at(25, 80) = Cell{3, 12};  // the last cell: a heart in bright red
    grid.at(13, 40) = Cell{219, 0};  // a full block in black shows nothing
    grid.at(13, 41) = Cell{0, 15};   // code 0 is blank
    const auto picture = rendered(grid);
    // Worked from the glyphs: A is ..###... .##.##.. ##...##. #######. and
    // ##...##. three times, then a blank row.
    const char* const a[8] = {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........"};
    const char* const heart[8] = {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"};
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            int expected = 0;
            if (x < 8 && y < 8 && a[y][x] == '#') expected = 14;
            if (x >= 632 && y >= 192 && heart[y - 192][x - 632] == '#') expected = 12;
            ASSERT_EQ(picture->at(x, y), expected) << "pixel " << x << "," << y;
        }
}

TEST(Picture, TitleScreenIsTheReference) { expectReference(titleScreen(), "title"); }

TEST(Picture, ResultsShowWithHeartsIsTheReference) {
    const auto presents = resultsShowPresents(17);
    ASSERT_FALSE(presents.empty());
    expectReference(presents.back().grid, "results");
}

struct Update : ::testing::Test {
    Grid shown, wanted;
    std::unique_ptr<Picture> picture = std::make_unique<Picture>();

    Update() {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                shown.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), static_cast<std::uint8_t>(1 + r % 15)};
        renderPicture(shown, *picture);
        wanted = shown;
    }

    // Brings the picture to `wanted`; checks it against a whole render and
    // the reported rows against the pixel rows that changed.
    std::uint32_t update(int scrolledRows) {
        const auto before = std::make_unique<Picture>(*picture);
        const std::uint32_t reported = updatePicture(*picture, shown, wanted, scrolledRows);
        const auto whole = rendered(wanted);
        EXPECT_TRUE(picture->pixels == whole->pixels) << "rows differing from a whole render: "
                                                      << rowList(differingRows(*picture, *whole));
        EXPECT_EQ(shown, wanted);
        EXPECT_EQ(rowList(reported), rowList(differingRows(*before, *whole)));
        return reported;
    }
};

TEST_F(Update, OneChangedCellChangesOneRow) {
    wanted.at(7, 33) = Cell{'#', 10};
    EXPECT_EQ(rowList(update(0)), "7 ");
    EXPECT_EQ(rowList(update(0)), "none");  // nothing left to do
}

TEST_F(Update, ScrollMovesRows1To24AndLeavesRow25) {
    wanted.scrollRowsUp();
    for (int c = 1; c <= 10; ++c) wanted.at(24, c) = Cell{3, 12};
    wanted.at(25, 1) = Cell{'Z', 15};
    EXPECT_EQ(rowList(update(1)), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 ");
}

TEST_F(Update, ScrollOfEqualRowsChangesOnlyWhatLooksDifferent) {
    // Rows 1 to 24 all alike: a scroll moves them onto their equals, so only
    // the row that came in at the bottom looks different.
    for (int r = 1; r <= kScrollRows; ++r)
        for (int c = 1; c <= kColumns; ++c) shown.at(r, c) = Cell{'=', 7};
    renderPicture(shown, *picture);
    wanted = shown;
    wanted.scrollRowsUp();
    EXPECT_EQ(rowList(update(1)), "24 ");
    wanted.scrollRowsUp();
    wanted.scrollRowsUp();
    EXPECT_EQ(rowList(update(2)), "22 23 ");  // rows 23 and 24 were blank already
}

TEST_F(Update, WrongOrOutOfRangeScrollHintsStillGiveTheWholeRender) {
    const struct {
        const char* what;
        int hint, scrolls;
    } kCases[] = {
        {"hint of a scroll that did not happen", 1, 0},
        {"scroll the hint does not tell", 0, 3},
        {"more scrolls than rows", 30, 30},
        {"exactly 24 scrolls", 24, 24},
        {"negative hint", -2, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.scrolls; ++i) wanted.scrollRowsUp();
        wanted.at(24, 5) = Cell{'x', static_cast<std::uint8_t>(1 + c.scrolls % 15)};
        update(c.hint);
    }
}

TEST_F(Update, ChangesThatShowNoPixelsReportNoRows) {
    wanted.at(3, 3) = Cell{32, 9};   // a blank in another colour
    wanted.at(4, 4) = Cell{219, 0};  // a block in black
    shown.at(5, 5) = Cell{0, 4};     // code 0 and code 255 are both blank
    wanted.at(5, 5) = Cell{255, 2};
    shown.at(6, 6) = Cell{32, 0};
    renderPicture(shown, *picture);
    wanted.at(6, 6) = Cell{0, 7};
    wanted.at(4, 4) = Cell{32, 0};
    // Row 3 and 4 showed a letter there before; rows 5 and 6 were blank there already.
    EXPECT_EQ(rowList(update(0)), "3 4 ");
}

TEST(UpdateThroughTheShow, EveryPresentOfTheResultsShowEqualsAWholeRender) {
    const auto presents = resultsShowPresents(40);
    ASSERT_GT(presents.size(), 30u);
    int scrolls = 0;
    Grid shown;
    auto picture = std::make_unique<Picture>();
    renderPicture(shown, *picture);
    auto previous = std::make_unique<Picture>(*picture);
    for (std::size_t i = 0; i < presents.size(); ++i) {
        SCOPED_TRACE("present " + std::to_string(i));
        const std::uint32_t rows = updatePicture(*picture, shown, presents[i].grid, presents[i].scrolledRows);
        const auto whole = rendered(presents[i].grid);
        ASSERT_TRUE(picture->pixels == whole->pixels);
        ASSERT_EQ(rowList(rows), rowList(differingRows(*previous, *whole)));
        *previous = *whole;
        scrolls += presents[i].scrolledRows;
    }
    EXPECT_GT(scrolls, 10);  // the show did scroll
}

TEST(UpdateRandomly, RandomChangesAndScrollsEqualAWholeRender) {
    std::mt19937 random(11);
    Grid shown, wanted;
    auto picture = std::make_unique<Picture>();
    renderPicture(shown, *picture);
    for (int step = 0; step < 300; ++step) {
        const int scrolls = static_cast<int>(random() % 4) == 0 ? static_cast<int>(random() % 5) : 0;
        for (int i = 0; i < scrolls; ++i) wanted.scrollRowsUp();
        for (int n = static_cast<int>(random() % 6); n > 0; --n)
            wanted.at(1 + static_cast<int>(random() % kRows), 1 + static_cast<int>(random() % kColumns)) =
                Cell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 16)};
        updatePicture(*picture, shown, wanted, static_cast<int>(random() % 3) == 0 ? 1 : scrolls);
        ASSERT_TRUE(picture->pixels == rendered(wanted)->pixels) << "step " << step;
    }
}
