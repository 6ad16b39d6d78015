// Draws the program's icons at build time: the heart (code page 437 code 3)
// in the game's red (PC colour 4), as the game's renderer paints it in one
// cell of the screen, each pixel of the 8 x 8 cell grown to a square, the
// cell's black made transparent.
//   amori_render_icon DIR SIZE...   writes DIR/SIZExSIZE/amoricompatibilimetro.png
// Every SIZE is a multiple of 8, so every pixel of the cell stays square;
// the folders DIR/SIZExSIZE exist beforehand (the build makes them).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pixels/picture.h"
#include "pixels/png.h"

namespace {

constexpr std::uint8_t kHeart = 3;
constexpr std::uint8_t kRed = 4;

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: amori_render_icon DIR SIZE...\n", stderr);
        return 2;
    }
    Grid grid;
    grid.at(1, 1) = Cell{kHeart, kRed};
    static Picture picture;
    renderPicture(grid, picture);

    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < kCellPixels || size % kCellPixels != 0) {
            std::fprintf(stderr, "amori_render_icon: size %s is not a multiple of %d\n", argv[i], kCellPixels);
            return 2;
        }
        const int scale = size / kCellPixels;
        std::vector<std::uint8_t> numbers(static_cast<std::size_t>(size * size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) numbers[static_cast<std::size_t>(y * size + x)] = picture.at(x / scale, y / scale);
        const std::string path =
            std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/amoricompatibilimetro.png";
        if (!write(path, encodePngPalette(size, size, numbers, kPcPalette, 0))) {
            std::fprintf(stderr, "amori_render_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
