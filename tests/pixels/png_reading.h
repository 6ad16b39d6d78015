// Reads PNG files for the pixel tests through libpng, whose reader checks
// every chunk's CRC-32 and the image data's Adler-32, so a damaged file is
// refused rather than read as some other picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;    // 3 bytes a pixel, row by row
    std::vector<std::uint8_t> alpha;  // 1 byte a pixel: 0 transparent, 255 opaque
    std::string problem;              // empty when the file was read

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    std::uint32_t at(int x, int y) const {
        const std::size_t i = 3 * index(x, y);
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    int alphaAt(int x, int y) const { return alpha[index(x, y)]; }
};

RgbImage readPng(const std::string& path);
// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
