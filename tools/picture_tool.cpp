// Renders pictures with the game's own renderer, to PNG files:
//   amori_picture_tool screen GRID.txt OUT.png [SCALE]
//     a grid written as grid text (console/grid_text.h), each pixel SCALE
//     times as wide and tall;
//   amori_picture_tool glyph CODE COLOUR SIZE OUT.png
//     one code page 437 glyph in a palette colour, as the renderer paints it
//     in one cell of the screen, each pixel of the 8 x 8 cell grown to a
//     square: SIZE x SIZE pixels (a multiple of 8, so every pixel of the
//     cell stays square), the cell's black transparent. The build draws the
//     program's icons with it: the heart, code 3, in the game's red, 4.
//   amori_picture_tool glyph CODE COLOUR SIZE OUT.png maskable
//     the same glyph for an icon that the system may cut to any shape: on
//     opaque black, its cell grown by a whole factor and centred so that
//     the glyph stays inside the middle circle of 80% of the icon's width,
//     the part every mask keeps; SIZE need not be a multiple of 8.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/grid_text.h"
#include "pixels/glyph_square.h"
#include "pixels/picture.h"
#include "pixels/png.h"

namespace {

int usage() {
    std::fputs("usage: amori_picture_tool screen GRID.txt OUT.png [SCALE]\n"
               "       amori_picture_tool glyph CODE COLOUR SIZE OUT.png [maskable]\n",
               stderr);
    return 2;
}

bool number(const char* text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used, 0);
        return text[used] == '\0' && value >= low && value <= high;
    } catch (...) {
        return false;
    }
}

int save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "amori_picture_tool: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int screen(const char* gridPath, const char* outPath, int scale) {
    std::ifstream in(gridPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Grid grid;
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "amori_picture_tool: cannot read %s\n", gridPath);
        return 1;
    }
    if (!gridFromText(text, grid)) {
        std::fprintf(stderr, "amori_picture_tool: %s is not 25 lines of 80 cells\n", gridPath);
        return 1;
    }
    static Picture picture;
    renderPicture(grid, picture);
    return save(outPath, encodePicturePng(picture, scale));
}

int glyph(int code, int colour, int size, const char* outPath) {
    return save(outPath, encodePngPalette(size, size, glyphSquare(code, colour, size), kPcPalette, 0));
}

// A cell grown s times and centred reaches at most 4s * sqrt(2) from the
// middle at its corners; 7% of the size per cell pixel keeps that within
// 40% of the size.
int maskableGlyph(int code, int colour, int size, const char* outPath) {
    Grid grid;
    grid.at(1, 1) = Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(colour)};
    static Picture picture;
    renderPicture(grid, picture);
    const int scale = std::max(1, size * 7 / 100);
    const int offset = (size - kCellPixels * scale) / 2;
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(size * size), 0);
    for (int y = 0; y < kCellPixels * scale; ++y)
        for (int x = 0; x < kCellPixels * scale; ++x)
            numbers[static_cast<std::size_t>((y + offset) * size + x + offset)] = picture.at(x / scale, y / scale);
    return save(outPath, encodePngPalette(size, size, numbers, kPcPalette, -1));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    int scale = 1, code = 0, colour = 0, size = 0;
    if (what == "screen" && (argc == 4 || (argc == 5 && number(argv[4], 1, 8, scale))))
        return screen(argv[2], argv[3], scale);
    if (what == "glyph" && argc == 6 && number(argv[2], 0, 255, code) && number(argv[3], 1, 15, colour) &&
        number(argv[4], 8, 1024, size) && size % kCellPixels == 0)
        return glyph(code, colour, size, argv[5]);
    if (what == "glyph" && argc == 7 && std::string(argv[6]) == "maskable" && number(argv[2], 0, 255, code) &&
        number(argv[3], 1, 15, colour) && number(argv[4], 16, 1024, size))
        return maskableGlyph(code, colour, size, argv[5]);
    return usage();
}
