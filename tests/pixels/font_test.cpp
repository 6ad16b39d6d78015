// The 8 x 8 font table: every glyph the console font has, found through the
// code page 437 chart, and a few glyphs written out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pixels/picture.h"

namespace {

// The path is pasted unquoted into a shell command, so it must hold no spaces or characters the
// shell acts on.
const char* const kFontPath = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";

using Glyph = std::array<std::uint8_t, 8>;

// The glyphs of the PSF1 font by the characters its Unicode table gives
// them (the first glyph listed for a character); empty when unreadable.
std::map<char32_t, Glyph> readFont(std::string& problem) {
    std::map<char32_t, Glyph> byChar;
    FILE* pipe = popen((std::string("gzip -dc ") + kFontPath + " 2>/dev/null").c_str(), "r");
    if (!pipe) {
        problem = "cannot run gzip";
        return byChar;
    }
    std::vector<std::uint8_t> data;
    // The int keeps EOF apart from a data byte of 0xFF, which the Unicode table is full of; a char
    // could end the reading early.
    for (int c; (c = std::fgetc(pipe)) != EOF;) data.push_back(static_cast<std::uint8_t>(c));
    pclose(pipe);
    // The size test comes first, so the four header bytes are there before they are read. They
    // must give the two PSF1 magic bytes, a mode with bit 2 set for the Unicode table, and 8 bytes
    // a glyph.
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || data[3] != 8 || !(data[2] & 2)) {
        problem = "not an 8-pixel PSF1 font with a Unicode table";
        return byChar;
    }
    const std::size_t count = (data[2] & 1) ? 512 : 256;
    // The table follows the header and every bitmap: with 256 glyphs it starts at 4 + 2048 = 2052,
    // with 512 at 4100.
    std::size_t pos = 4 + count * 8;
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool sequences = false;
        for (;;) {
            // This also guards the bitmaps: pos starts past the last of them, so once a unit can
            // be read, the copy below stays inside data.
            if (pos + 2 > data.size()) {
                problem = "Unicode table cut short";
                return {};
            }
            // Units are stored low byte first: bytes 65 26 give 0x2665, the heart.
            const auto unit = static_cast<char32_t>(data[pos] | data[pos + 1] << 8);
            pos += 2;
            if (unit == 0xFFFF) break;
            // From 0xFFFE on, a glyph's list holds character sequences, not single characters.
            // They are passed over, but still read up to 0xFFFF so that pos lands on the next
            // glyph's list.
            if (unit == 0xFFFE) sequences = true;
            if (sequences || byChar.count(unit)) continue;
            Glyph g;
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(4 + glyph * 8), 8, g.begin());
            byChar[unit] = g;
        }
    }
    return byChar;
}

// Eight rows of '#' and '.', top first.
Glyph art(const std::array<const char*, 8>& rows) {
    Glyph g{};
    for (std::size_t y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '#') g[y] = static_cast<std::uint8_t>(g[y] | 0x80 >> x);
    return g;
}

// Undoes art(). Comparing these texts instead of the bytes makes a failed check print both glyphs
// as drawings.
std::string picture(const Glyph& g) {
    std::string text;
    for (std::uint8_t bits : g) {
        for (int x = 0; x < 8; ++x) text += (bits >> (7 - x)) & 1 ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Codes whose glyph must have no pixel set. This set and the two below must share no code, or the
// count that ends the font test no longer adds up.
const std::set<int> kBlank = {0, 32, 255};
// Characters the font lacks.
const std::set<int> kMissing = {16, 17, 158, 169, 236, 239, 240};
// Characters the font has, but drawn as other characters: the up and down
// pointers as arrows, twelve Greek letters and signs as unrelated glyphs,
// the double-line box drawing as single lines.
const std::set<int> kRedrawn = {
    30, 31,                                                       // pointers
    224, 226, 227, 228, 229, 231, 232, 233, 234, 235, 237, 238,  // Greek
    181, 182, 183, 184, 185, 186, 187, 188, 189, 190,            // box drawing
    198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216,
};

}  // namespace

// Each code takes one of four ways: blank, lacking in the font, redrawn, or equal to the font's
// glyph. The order matters, as a lacking code has no font entry to compare with.
TEST(Font, EveryGlyphTheFontHasComesFromIt) {
#ifdef _WIN32
    GTEST_SKIP() << "the Debian console font is read through gzip, which a Windows build has no pipe to";
#endif
    std::string problem;
    const auto font = readFont(problem);
    if (font.empty() && problem.empty()) GTEST_SKIP() << kFontPath << " is missing (Debian package console-setup-linux)";
    ASSERT_TRUE(problem.empty()) << kFontPath << ": " << problem;

    int fromFont = 0;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Glyph& ours = kFont8x8[static_cast<std::size_t>(code)];
        if (kBlank.count(code)) {
            EXPECT_EQ(ours, Glyph{});
            continue;
        }
        const char32_t ch = cp437Glyph(static_cast<std::uint8_t>(code));
        const auto found = font.find(ch);
        if (kMissing.count(code)) {
            EXPECT_EQ(found, font.end()) << "the font has this one now: take it from the font";
            EXPECT_NE(ours, Glyph{}) << "a hand-drawn glyph is missing";
            continue;
        }
        // Ends the test here, because the comparisons below read found->second, which needs a real
        // entry.
        ASSERT_NE(found, font.end()) << "U+" << std::hex << static_cast<int>(ch) << " not in the font";
        if (kRedrawn.count(code)) {
            // Demands a difference, so a code cannot stay listed as redrawn once both drawings
            // agree.
            EXPECT_NE(picture(ours), picture(found->second)) << "the font draws this one right now: take it from the font";
            continue;
        }
        EXPECT_EQ(picture(ours), picture(found->second));
        ++fromFont;
    }
    // 203 codes must reach the direct comparison, so adding a code to one of the sets fails here
    // until the sum is changed too.
    EXPECT_EQ(fromFont, 256 - 3 - 7 - 43);
}

// Needs no font file, and pins the exact shape of some codes the test above only checks for being
// non-blank or different, such as 16, 201 and 224.
TEST(Font, GlyphsWrittenOutByHand) {
    const struct {
        int code;
        const char* what;
        std::array<const char*, 8> rows;
    } kCases[] = {
        {3, "heart", {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"}},
        {176, "light shade", {"..#...#.", "#...#...", "..#...#.", "#...#...", "..#...#.", "#...#...", "..#...#.", "#...#..."}},
        {177, "medium shade", {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
        {178, "dark shade", {".###.###", "##.###.#", ".###.###", "##.###.#", ".###.###", "##.###.#", ".###.###", "##.###.#"}},
        {130, "e acute", {"....##..", "...##...", ".#####..", "##...##.", "#######.", "##......", ".#####..", "........"}},
        {65, "capital A", {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........"}},
        {16, "right pointer, drawn by hand", {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"}},
        {224, "alpha, drawn by hand", {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"}},
        {201, "double down and right", {"........", "........", "..######", "..##....", "..##.###", "..##.##.", "..##.##.", "..##.##."}},
        {206, "double cross", {"..##.##.", "..##.##.", "####.###", "........", "####.###", "..##.##.", "..##.##.", "..##.##."}},
        {215, "double vertical, single horizontal cross", {"..##.##.", "..##.##.", "..##.##.", "..##.##.", "########", "..##.##.", "..##.##.", "..##.##."}},
        {182, "double vertical, single left", {"..##.##.", "..##.##.", "..##.##.", "..##.##.", "####.##.", "..##.##.", "..##.##.", "..##.##."}},
        {212, "single up, double right", {"...##...", "...##...", "...#####", "...##...", "...#####", "........", "........", "........"}},
        {236, "infinity, drawn by hand", {"........", "........", ".##.##..", "##.#.##.", "##.#.##.", ".##.##..", "........", "........"}},
        {32, "space", {"........", "........", "........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(picture(kFont8x8[static_cast<std::size_t>(c.code)]), picture(art(c.rows))) << c.what << " (" << c.code << ")";
}
