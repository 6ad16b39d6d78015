// Reads PNG files for the pixel tests through tests/pixels/read_png.py,
// a reader independent of the program's PNG writer (Python's zlib checks the
// compressed data).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
    std::string problem;            // empty when the file was read

    std::uint32_t at(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

// Whether python3 can be run at all.
bool pythonAvailable();
RgbImage readPng(const std::string& path);
// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
