// The PNG writer, read back through libpng's reader (which checks every
// chunk's CRC-32 and the compressed data): pixels and transparency as
// given, pictures compressed, a damaged file refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pixels/png.h"
#include "png_reading.h"

namespace {

// A failed write is recorded but does not stop the test, so callers still check the returned
// problem. Each caller passes its own name, which keeps one test's file from overwriting
// another's.
RgbImage roundTrip(const std::vector<std::uint8_t>& png, const std::string& name) {
    const std::string path = AMORI_TEST_OUTPUT "/" + name + ".png";
    EXPECT_TRUE(writeFile(path, png));
    return readPng(path);
}

// The data of the first chunk of that type, or "none".
std::string chunk(const std::vector<std::uint8_t>& png, const std::string& type) {
    // The walk starts after the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the
    // data and a 4-byte CRC, so an empty one still takes the 12 bytes required here.
    for (std::size_t pos = 8; pos + 12 <= png.size();) {
        // PNG lengths are big-endian and count the data alone, which is why the step to the next
        // chunk adds 12.
        const std::size_t length = static_cast<std::size_t>(png[pos] << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3]);
        if (std::string(png.begin() + static_cast<std::ptrdiff_t>(pos + 4), png.begin() + static_cast<std::ptrdiff_t>(pos + 8)) == type)
            return std::string(png.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                               png.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length));
        pos += 12 + length;
    }
    return "none";
}

}  // namespace

TEST(Png, PaletteImageReadsBack) {
    const std::uint8_t numbers[] = {0, 1, 2, 2, 1, 0};  // 3 x 2
    const std::uint32_t palette[] = {0x102030, 0xFFFFFF, 0xAA5500};
    const auto png = encodePngPalette(3, 2, numbers, palette);
    const RgbImage image = roundTrip(png, "png_palette");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    const std::uint32_t expected[2][3] = {{0x102030, 0xFFFFFF, 0xAA5500}, {0xAA5500, 0xFFFFFF, 0x102030}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.at(x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(chunk(png, "tRNS"), "none");
    // Every PNG ends with the IEND chunk and its fixed CRC.
    EXPECT_EQ(std::vector<std::uint8_t>(png.end() - 12, png.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(Png, TransparentPaletteNumberIsMarked) {
    const std::uint8_t numbers[] = {0, 2, 1, 0};
    const std::uint32_t palette[] = {0, 0xFF0000, 0x00FF00};
    // tRNS holds one alpha byte per palette number from 0 up and may stop early, the rest counting
    // as opaque. Marking number 0 therefore needs one zero byte, marking number 2 needs two opaque
    // bytes before its zero.
    EXPECT_EQ(chunk(encodePngPalette(2, 2, numbers, palette, 0), "tRNS"), std::string(1, '\0'));
    EXPECT_EQ(chunk(encodePngPalette(2, 2, numbers, palette, 2), "tRNS"), std::string("\xFF\xFF\x00", 3));
    const RgbImage image = roundTrip(encodePngPalette(2, 2, numbers, palette, 2), "png_transparent");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    // The numbers are 0, 2, 1, 0 row by row, so only the second pixel uses the transparent number
    // 2.
    EXPECT_EQ(image.alpha, (std::vector<std::uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(image.at(0, 1), 0xFF0000u);
}

TEST(Png, RefusesWhatItCannotWrite) {
    const std::uint8_t numbers[] = {0, 0, 0, 0};
    const std::uint32_t palette[] = {0};
    EXPECT_TRUE(encodePngPalette(0, 2, numbers, palette).empty());
    EXPECT_TRUE(encodePngPalette(3, 2, numbers, palette).empty());  // fewer numbers than pixels
    // A 2 x 2 RGB picture needs 12 bytes and only four are given.
    EXPECT_TRUE(encodePngRgb(2, 2, numbers).empty());
}

TEST(Png, RgbImageReadsBack) {
    std::vector<std::uint8_t> rgb;
    // Red varies only with x and green only with y, so swapped axes or channels would show. The
    // largest values, 180 and 200, still fit a byte.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50), 7});
    const RgbImage image = roundTrip(encodePngRgb(7, 5, rgb), "png_rgb");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    ASSERT_EQ(image.width, 7);
    ASSERT_EQ(image.height, 5);
    EXPECT_EQ(image.rgb, rgb);
}

TEST(Png, ScaledPictureIsCompressedAndADamagedOneRefused) {
    auto picture = std::make_unique<Picture>();
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            picture->pixels[static_cast<std::size_t>(y * kPictureWidth + x)] = static_cast<std::uint8_t>((x / 8 + y) % 16);
    const auto png = encodePicturePng(*picture, 2);
    // 512,000 palette numbers in a pattern that repeats every 128 pixels.
    EXPECT_LT(png.size(), 20000u);
    const RgbImage image = roundTrip(png, "png_picture");
    ASSERT_TRUE(image.problem.empty()) << image.problem;
    ASSERT_EQ(image.width, 2 * kPictureWidth);
    ASSERT_EQ(image.height, 2 * kPictureHeight);
    // At scale 2 the pixel (x, y) comes from (x / 2, y / 2), which turns the pattern's x / 8 + y
    // into x / 16 + y / 2. For example, (40, 6) gives 2 + 3, palette entry 5. ASSERT ends the test
    // at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(image.at(x, y), kPcPalette[static_cast<std::size_t>((x / 16 + y / 2) % 16)]) << x << "," << y;
}

TEST(Png, DamagedFileIsRefused) {
    const std::uint8_t numbers[] = {0, 1, 1, 0};
    const std::uint32_t palette[] = {0, 0xFFFFFF};
    auto png = encodePngPalette(2, 2, numbers, palette);
    // The intact file must read first, so that the later refusal can only come from the changed
    // bit.
    ASSERT_TRUE(roundTrip(png, "png_whole").problem.empty());
    // IEND fills the last 12 bytes, so the 4 bytes before it are the preceding chunk's CRC and
    // size - 16 is the first of them.
    png[png.size() - 16] ^= 0x40;  // the image data chunk's CRC-32, just before IEND
    EXPECT_FALSE(roundTrip(png, "png_damaged").problem.empty());
}
