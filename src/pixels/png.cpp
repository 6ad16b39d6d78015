// A PNG writer with stored deflate blocks: no compression, so the file is a
// little larger than the image, but there is nothing to get wrong in it.
#include "pixels/png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace {

const std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// The zlib stream of raw: a header, stored blocks of at most 65535 bytes,
// and the Adler-32 of raw.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, no preset dictionary
    std::size_t done = 0;
    do {
        const std::size_t size = std::min<std::size_t>(raw.size() - done, 65535);
        const bool last = done + size == raw.size();
        out.push_back(last ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(size);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                               static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
                   raw.begin() + static_cast<std::ptrdiff_t>(done + size));
        done += size;
    } while (done < raw.size());
    put32(out, adler32(raw));
    return out;
}

// Colour type 2 is RGB, 3 is palette; samplesPerPixel bytes per pixel.
std::vector<std::uint8_t> encode(int width, int height, std::uint8_t colourType, int samplesPerPixel,
                                 std::span<const std::uint8_t> samples, const std::vector<std::uint8_t>& plte,
                                 const std::vector<std::uint8_t>& trns) {
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(samplesPerPixel);
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type: none
        const auto row = samples.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0});  // depth, colour type, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    if (!plte.empty()) putChunk(out, "PLTE", plte);
    if (!trns.empty()) putChunk(out, "tRNS", trns);
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePngRgb(int width, int height, std::span<const std::uint8_t> rgb) {
    return encode(width, height, 2, 3, rgb, {}, {});
}

std::vector<std::uint8_t> encodePngPalette(int width, int height, std::span<const std::uint8_t> numbers,
                                           std::span<const std::uint32_t> palette, int transparent) {
    std::vector<std::uint8_t> plte;
    for (std::uint32_t rgb : palette)
        plte.insert(plte.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb)});
    std::vector<std::uint8_t> trns;
    if (transparent >= 0) {
        trns.assign(static_cast<std::size_t>(transparent) + 1, 0xFF);  // entries after it stay opaque
        trns.back() = 0;
    }
    return encode(width, height, 3, 1, numbers, plte, trns);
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
