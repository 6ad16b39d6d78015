// The picture view's bands: each run of neighbouring changed rows is scaled
// once, as the output lines from its first row's first line to the first
// line of the row after it, so no line is scaled twice and no unchanged
// row's lines are touched.
#include "pixels/picture_view.h"

void PictureView::clear() {
    shown_ = Grid{};
    renderPicture(shown_, picture_);
}

std::uint32_t PictureView::update(const Grid& grid, int scrolledRows) {
    return updatePicture(picture_, shown_, grid, scrolledRows);
}

bool PictureView::place(const PictureArea& area) {
    const bool resized = area.width != area_.width || area.height != area_.height;
    area_ = area;
    if (resized)
        scaled_ = std::vector<std::uint32_t>(
            static_cast<std::size_t>(area_.width) * static_cast<std::size_t>(area_.height), 0xFF000000u);
    return resized;
}

ChangedBands PictureView::scale(std::uint32_t rows) {
    ChangedBands changed;
    if (area_.width <= 0 || area_.height <= 0) return changed;
    for (int row = 1; row <= kRows;) {
        if ((rows & (1u << (row - 1))) == 0) {
            ++row;
            continue;
        }
        int end = row;
        while (end <= kRows && (rows & (1u << (end - 1))) != 0) ++end;
        const int first = firstLineOf((row - 1) * kCellPixels, area_.height);
        const int last = firstLineOf((end - 1) * kCellPixels, area_.height);
        if (last > first) {
            scaleLines(picture_, area_.width, area_.height, first, last, scaled_.data());
            changed.bands[static_cast<std::size_t>(changed.count++)] = {first, last};
        }
        row = end;
    }
    return changed;
}
