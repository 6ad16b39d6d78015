// A glyph grown to an icon through the renderer itself, so that the icons
// show exactly the pixels the window and the page draw for that code.
#include "pixels/glyph_square.h"

#include "pixels/picture.h"

std::vector<std::uint8_t> glyphSquare(int code, int colour, int size) {
    Grid grid;
    grid.at(1, 1) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(colour)};
    static Picture picture;
    renderPicture(grid, picture);
    const int scale = size / kCellPixels;
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            numbers[static_cast<std::size_t>(y * size + x)] = picture.at(x / scale, y / scale);
    return numbers;
}
