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
//   amori_picture_tool icon CODE COLOUR OUT.ico
//     the same glyph as a Windows icon file, one image for each of the
//     sizes Windows shows a program's icon at, 16 to 256 pixels: 32-bit
//     bitmaps with their transparency mask, and a PNG for 256, as every
//     Windows since Vista reads them.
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
               "       amori_picture_tool glyph CODE COLOUR SIZE OUT.png [maskable]\n"
               "       amori_picture_tool icon CODE COLOUR OUT.ico\n",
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

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::size_t v) {
    put16(out, static_cast<unsigned>(v & 0xFFFF));
    put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// One icon image as a bitmap: its header (the height counts the colour
// rows and the mask's), the colour rows bottom first in blue, green, red
// and alpha, then the mask, one bit a pixel (1 for transparent), each row
// padded to 4 bytes.
std::vector<std::uint8_t> iconBitmap(int size, const std::vector<std::uint8_t>& numbers) {
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, static_cast<std::size_t>(size));
    put32(out, static_cast<std::size_t>(size) * 2);
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);  // no compression, sizes and colours left to the reader
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t n = numbers[static_cast<std::size_t>(y * size + x)];
            const std::uint32_t rgb = kPcPalette[n];
            out.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
            out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
            out.push_back(n == 0 ? 0 : 0xFF);
        }
    const int rowBytes = (size + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < size; ++x)
            if (numbers[static_cast<std::size_t>(y * size + x)] == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An icon file: its header, one directory entry an image (a width or
// height of 256 written as 0), then the images in order.
int icon(int code, int colour, const char* outPath) {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes) {
        const std::vector<std::uint8_t> numbers = glyphSquare(code, colour, size);
        images.push_back(size == 256 ? encodePngPalette(size, size, numbers, kPcPalette, 0) : iconBitmap(size, numbers));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, static_cast<unsigned>(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // no palette of the icon's own
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits a pixel
        put32(out, images[i].size());
        put32(out, offset);
        offset += images[i].size();
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return save(outPath, out);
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
    if (what == "icon" && argc == 5 && number(argv[2], 0, 255, code) && number(argv[3], 1, 15, colour))
        return icon(code, colour, argv[4]);
    if (what == "glyph" && argc == 7 && std::string(argv[6]) == "maskable" && number(argv[2], 0, 255, code) &&
        number(argv[3], 1, 15, colour) && number(argv[4], 16, 1024, size))
        return maskableGlyph(code, colour, size, argv[5]);
    return usage();
}
