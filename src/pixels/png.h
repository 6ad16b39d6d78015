// PNG files of the picture, written through libpng with zlib's strongest
// compression. Used for screenshots of the picture, test captures and the
// program's icons; not by the web page, which never writes a file.
//
// Invariants: the bytes are a complete PNG file, 8 bits per sample, no
// interlacing; an image that libpng refuses (no pixels, too large) gives
// an empty vector.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pixels/picture.h"

// An RGB image: width * height * 3 bytes, row by row, top first.
std::vector<std::uint8_t> encodePngRgb(int width, int height, std::span<const std::uint8_t> rgb);

// A palette image: width * height palette numbers, row by row, top first;
// palette entries are 0xRRGGBB (at most 256). With transparent set, that
// palette number is fully transparent.
std::vector<std::uint8_t> encodePngPalette(int width, int height, std::span<const std::uint8_t> numbers,
                                           std::span<const std::uint32_t> palette, int transparent = -1);

// The picture in the PC colours, each pixel drawn as scale x scale pixels.
std::vector<std::uint8_t> encodePicturePng(const Picture& picture, int scale = 1);
