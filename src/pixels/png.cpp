// The PNG writer: libpng into memory. Palette images are written unfiltered
// (their rows are numbers, not samples, so filters only hide their
// repeats from zlib); RGB images with libpng's choice of filter per row.
#include "pixels/png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void noFlush(png_structp) {}

void ignoreWarning(png_structp, png_const_charp) {}

// Writes the file into out; false when libpng refused it. libpng reports a
// fault by longjmp back to the setjmp here: every object this function
// owns is plain data, so nothing is skipped that needed destroying.
bool write(png_structp png, png_infop info, std::vector<std::uint8_t>* out, int width, int height,
           int colourType, std::size_t rowBytes, const std::uint8_t* samples, std::span<const std::uint32_t> palette,
           int transparent) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, append, noFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> entries{};
    std::array<png_byte, 256> alpha{};
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        for (std::size_t i = 0; i < palette.size(); ++i)
            entries[i] = png_color{static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                                   static_cast<png_byte>(palette[i])};
        png_set_PLTE(png, info, entries.data(), static_cast<int>(palette.size()));
        if (transparent >= 0 && static_cast<std::size_t>(transparent) < palette.size()) {
            // Entries after the transparent one stay opaque without being listed.
            std::fill(alpha.begin(), alpha.end(), 0xFF);
            alpha[static_cast<std::size_t>(transparent)] = 0;
            png_set_tRNS(png, info, alpha.data(), transparent + 1, nullptr);
        }
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, samples + static_cast<std::size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

// Colour type PNG_COLOR_TYPE_RGB or _PALETTE, rowBytes bytes a row.
std::vector<std::uint8_t> encode(int width, int height, int colourType, std::size_t rowBytes,
                                 std::span<const std::uint8_t> samples, std::span<const std::uint32_t> palette,
                                 int transparent) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || samples.size() < rowBytes * static_cast<std::size_t>(height) ||
        palette.size() > 256)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || !write(png, info, &out, width, height, colourType, rowBytes, samples.data(), palette, transparent))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePngRgb(int width, int height, std::span<const std::uint8_t> rgb) {
    return encode(width, height, PNG_COLOR_TYPE_RGB, static_cast<std::size_t>(std::max(width, 0)) * 3, rgb, {}, -1);
}

std::vector<std::uint8_t> encodePngPalette(int width, int height, std::span<const std::uint8_t> numbers,
                                           std::span<const std::uint32_t> palette, int transparent) {
    return encode(width, height, PNG_COLOR_TYPE_PALETTE, static_cast<std::size_t>(std::max(width, 0)), numbers,
                  palette, transparent);
}

std::vector<std::uint8_t> encodePicturePng(const Picture& picture, int scale) {
    scale = std::max(scale, 1);
    const int width = kPictureWidth * scale, height = kPictureHeight * scale;
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) numbers[i++] = picture.at(x / scale, y / scale);
    return encodePngPalette(width, height, numbers, kPcPalette);
}
