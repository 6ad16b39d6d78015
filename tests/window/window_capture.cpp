// Reading back what the window shows.
#include "window/window_capture.h"

#include <array>
#include <fstream>
#include <map>

#include "pixels/png.h"

namespace {

// Turns a window dump into 24-bit RGB pixels and checks or decodes what they show. parseXwd builds
// the Capture that the rest work on; pictureArea says where in it the picture must lie, and that
// Area goes to compareWithPicture, which counts wrong pixels, or to readGrid, which turns pixels
// back into character cells. Reading glyphs and saving a PNG both need exact palette colours, so
// they fail on any other colour, while the comparison just counts it. The only state kept between
// calls is the glyph table, built on first use.
std::uint32_t bigEndian(const std::string& b, std::size_t at) {
    // Through unsigned char first: where plain char is signed, a byte above 0x7F would widen to a
    // negative number and set all the higher bits.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// The value of the bits of `mask`, shifted down and brought to 8 bits.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask has no lowest set bit, so the loop below would never find one to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u)) ++shift;
    std::uint32_t value = (pixel & mask) >> shift;
    std::uint32_t top = mask >> shift;
    // Scales so that a full channel gives 255. With mask 0xF800, top is 31: a value of 31 becomes
    // 255, and 16 becomes 16 * 255 / 31 = 131, rounded down.
    return top == 255 ? value : value * 255 / top;
}

// Exact match only, with no nearest colour; -1 tells the callers that the pixel is not a palette
// colour.
int paletteNumber(std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (kPcPalette[static_cast<std::size_t>(i)] == rgb) return i;
    return -1;
}

}  // namespace

std::optional<Capture> parseXwd(const std::string& b) {
    if (b.size() < 100) return std::nullopt;
    auto field = [&](int n) { return bigEndian(b, static_cast<std::size_t>(n) * 4); };
    const std::uint32_t headerSize = field(0), version = field(1), format = field(2);
    const std::uint32_t width = field(4), height = field(5), byteOrder = field(7);
    const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return std::nullopt;
    // The pixels follow the header and a colour table of 12 bytes an entry: a 107-byte header and
    // 256 colours put them at 107 + 3072 = 3179.
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (b.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
    Capture c;
    c.width = static_cast<int>(width);
    c.height = static_cast<int>(height);
    c.rgb.resize(static_cast<std::size_t>(width) * height);
    const std::size_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, not width * bytes, since a row may end in padding.
            const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * bytes;
            std::uint32_t pixel = 0;
            for (std::size_t k = 0; k < bytes; ++k) {
                const std::uint32_t byte = static_cast<unsigned char>(b[at + k]);
                // Byte order 0 puts the lowest byte first, so 33 22 11 00 gives 0x00112233;
                // otherwise the first byte is the highest.
                pixel |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (bytes - 1 - k));
            }
            c.rgb[static_cast<std::size_t>(y) * width + x] =
                (channel(pixel, red) << 16) | (channel(pixel, green) << 8) | channel(pixel, blue);
        }
    }
    return c;
}

Area pictureArea(int windowWidth, int windowHeight) {
    Area a;
    // Compares by cross-multiplying, which stays in whole numbers. A 1000x500 window gives 3000 >=
    // 2000, so the height is 500, the width 4003 / 6 = 667 and x 166, leaving 167 black columns on
    // the right.
    if (windowWidth * 3 >= windowHeight * 4) {  // wider than 4:3: bars left and right
        a.height = windowHeight;
        a.width = (windowHeight * 4 * 2 + 3) / 6;  // 4/3 of the height, to the nearest pixel
    } else {
        a.width = windowWidth;
        // 3/4 of the width, a half rounded up: a width of 642 gives 3856 / 8 = 482.
        a.height = (windowWidth * 3 * 2 + 4) / 8;
    }
    a.x = (windowWidth - a.width) / 2;
    a.y = (windowHeight - a.height) / 2;
    return a;
}

Mismatch compareWithPicture(const Capture& c, const Picture& picture, const Area& a) {
    Mismatch m;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const bool inside = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            std::uint32_t want = 0;
            if (inside) {
                // Multiplies before dividing, so the result stays below kPictureWidth for every x
                // inside the area.
                const int px = static_cast<int>(static_cast<long>(x - a.x) * kPictureWidth / a.width);
                const int py = static_cast<int>(static_cast<long>(y - a.y) * kPictureHeight / a.height);
                want = kPcPalette[picture.at(px, py)];
            }
            if (c.at(x, y) == want) continue;
            (inside ? m.inside : m.outside) += 1;
            // firstX is -1 until the first mismatch, so this keeps the topmost one, leftmost in
            // its row, whether inside the area or out.
            if (m.firstX < 0) {
                m.firstX = x;
                m.firstY = y;
            }
        }
    }
    return m;
}

namespace {

// Packs a glyph into one map key, top row in the highest byte. readGrid shifts its pixels in from
// the top left, so both must keep the same order.
std::uint64_t glyphBits(int code) {
    std::uint64_t bits = 0;
    for (int r = 0; r < 8; ++r) bits = (bits << 8) | kFont8x8[static_cast<std::size_t>(code)][static_cast<std::size_t>(r)];
    return bits;
}

const std::map<std::uint64_t, int>& glyphCodes() {
    static const std::map<std::uint64_t, int> glyphs = [] {
        std::map<std::uint64_t, int> m;
        for (int code = 255; code >= 0; --code) m[glyphBits(code)] = code;  // the lowest code wins a shared glyph
        // Must come after the loop, to replace whatever code the loop stored for a glyph with no
        // lit pixels.
        m[0] = 32;  // a blank cell reads as a space
        return m;
    }();
    return glyphs;
}

}  // namespace

// Takes codes 0 to 255; each one's glyph is a key in the table, so at() finds it.
int codeReadBack(int code) { return glyphCodes().at(glyphBits(code)); }

std::optional<Grid> readGrid(const Capture& c, const Area& a) {
    // Capture::at checks no bounds, so the area must end within the capture.
    if (c.width < a.x + a.width || c.height < a.y + a.height || a.width < kPictureWidth / 8) return std::nullopt;
    const std::map<std::uint64_t, int>& glyphs = glyphCodes();
    Grid g;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            std::uint64_t bits = 0;
            int colour = 0;
            for (int r = 0; r < 8; ++r) {
                for (int k = 0; k < 8; ++k) {
                    // The middle of the picture pixel's span in the window.
                    const int px = (column - 1) * 8 + k, py = (row - 1) * 8 + r;
                    // Three window pixels to one (a.width 1920) put px 0 at 1920 / 1280 = 1, the
                    // middle of columns 0 to 2.
                    const int x = a.x + static_cast<int>((2L * px + 1) * a.width / (2L * kPictureWidth));
                    const int y = a.y + static_cast<int>((2L * py + 1) * a.height / (2L * kPictureHeight));
                    const int number = paletteNumber(c.at(x, y));
                    // One foreign colour gives up the whole grid, not just the cell; waitForText
                    // takes that as "not yet" and captures again.
                    if (number < 0) return std::nullopt;
                    bits <<= 1;
                    // Palette number 0 is the background: its bit stays 0 and it does not count as
                    // the cell's colour.
                    if (number == 0) continue;
                    if (colour != 0 && colour != number) return std::nullopt;
                    colour = number;
                    bits |= 1;
                }
            }
            auto found = glyphs.find(bits);
            if (found == glyphs.end()) return std::nullopt;
            // A blank cell never set a colour, so it comes back as code 32 in colour 0.
            g.at(row, column) = Cell{static_cast<std::uint8_t>(found->second), static_cast<std::uint8_t>(colour)};
        }
    }
    return g;
}

std::string rowText(const Grid& g, int row) { return g.rowText(row); }

bool gridContains(const Grid& g, const std::string& text) { return rowOf(g, text) > 0; }

// Rows count from 1, which leaves 0 to mean not found. The topmost match wins, a text split over
// two rows is not found, and an empty text matches row 1.
int rowOf(const Grid& g, const std::string& text) {
    for (int r = 1; r <= kRows; ++r)
        if (g.rowText(r).find(text) != std::string::npos) return r;
    return 0;
}

bool saveCapturePng(const Capture& c, const std::string& path) {
    std::vector<std::uint8_t> numbers(c.rgb.size());
    for (std::size_t i = 0; i < c.rgb.size(); ++i) {
        const int n = paletteNumber(c.rgb[i]);
        // Every pixel is converted before the file is opened, so a capture with a foreign colour
        // leaves an existing file as it was.
        if (n < 0) return false;
        numbers[i] = static_cast<std::uint8_t>(n);
    }
    const std::vector<std::uint8_t> png =
        encodePngPalette(c.width, c.height, numbers, std::span<const std::uint32_t>(kPcPalette.data(), kPcPalette.size()));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}
