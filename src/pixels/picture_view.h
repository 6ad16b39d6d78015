// The picture as a pixel display shows it: the 640 x 200 picture of the
// grid last presented, its place on the display's surface, and the picture
// scaled to that place, brought up to date one band of changed rows at a
// time. The window, the page and any other display that draws pixels keep
// one each and copy out only the bands it names.
//
// Invariants: picture() is renderPicture(shown()); the scaled buffer holds
// area().width x area().height pixels, 0xAARRGGBB row by row, and its lines
// in the bands scale() last returned are the scaled picture's (a display
// may rewrite them in its own pixel format once copied out; lines outside
// those bands are whatever they were last). A band covers the output lines
// of a run of neighbouring changed grid rows, never an empty range.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/grid.h"
#include "pixels/picture.h"
#include "pixels/scale.h"

// Output lines [first, end) of the scaled picture.
struct LineBand {
    int first = 0, end = 0;
};

// The bands of one update, top first: at most one for every other row.
struct ChangedBands {
    std::array<LineBand, (kRows + 1) / 2> bands{};
    int count = 0;
};

// Every grid row, as update() and scale() name rows (bit r-1 for row r).
constexpr std::uint32_t kEveryRow = (1u << kRows) - 1;

class PictureView {
public:
    // Back to the picture of a blank grid, as a display just opened shows.
    void clear();

    // Brings the picture to `grid` (rows 1 to 24 having scrolled up by
    // scrolledRows, a hint); returns the rows whose pixels changed.
    std::uint32_t update(const Grid& grid, int scrolledRows);

    // Puts the picture at `area` of the display's surface. True when its
    // size changed: the scaled buffer is then a fresh one, opaque black,
    // to be scaled anew (the old one's memory goes back to the system).
    bool place(const PictureArea& area);

    // Scales the output lines of the grid rows in `rows` into the scaled
    // buffer, one band per run of neighbouring rows; none where the picture
    // has no place yet.
    ChangedBands scale(std::uint32_t rows);

    const PictureArea& area() const { return area_; }
    const Grid& shown() const { return shown_; }
    const Picture& picture() const { return picture_; }
    // The scaled buffer from output line y on.
    std::uint32_t* line(int y) {
        return scaled_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area_.width);
    }

private:
    Picture picture_;
    Grid shown_;                         // the grid picture_ shows
    PictureArea area_;                   // where the picture goes, in the surface's pixels
    std::vector<std::uint32_t> scaled_;  // the picture at area_'s size
};
