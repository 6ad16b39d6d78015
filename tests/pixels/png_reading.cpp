/*
 * Decodes a PNG into separate colour and alpha arrays through libpng's simplified API, reporting a
 * failure as text in the result, and writes raw bytes to disk for tests to read back.
 */
#include "png_reading.h"

#include <png.h>

#include <fstream>

RgbImage readPng(const std::string& path) {
    RgbImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        image.problem = png.message;
        return image;
    }
    // Set before PNG_IMAGE_SIZE, which computes from it; RGBA also makes libpng expand palettes
    // and tRNS, so four bytes arrive per pixel.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        image.problem = png.message;
        png_image_free(&png);
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        image.rgb.insert(image.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        image.alpha.push_back(rgba[i + 3]);
    }
    return image;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
