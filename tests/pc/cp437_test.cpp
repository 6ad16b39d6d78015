// Code page 437 against its chart written out here from the familiar PC
// character chart: every code shows its glyph, and every glyph typed gives
// its code, the characters the set lacks giving none.
#include <gtest/gtest.h>

#include <string_view>

#include "pc/cp437.h"
#include "pc/cp437_chart.h"
#include "pc/utf8.h"

namespace {

char32_t chartCharacter(int code) {
    std::string_view glyph = kCp437Chart[static_cast<std::size_t>(code)];
    std::size_t i = 0;
    const long c = decodeUtf8(glyph, i);
    EXPECT_EQ(i, glyph.size()) << "one character per code";
    return static_cast<char32_t>(c);
}

TEST(Cp437, EveryCodeShowsItsChartGlyph) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(code)), chartCharacter(code)) << "code " << code;
}

TEST(Cp437, TypedCharactersGiveTheirCodes) {
    // Every glyph of the chart but the blanks types as its own code.
    for (int code = 1; code < 255; ++code)
        EXPECT_EQ(cp437FromUnicode(chartCharacter(code)), code) << "code " << code;
    EXPECT_EQ(cp437FromUnicode(U' '), 32);
    EXPECT_EQ(cp437FromUnicode(U'\u00A0'), 255);  // no-break space
    // Characters the PC set lacks.
    for (char32_t missing : {U'\u20AC', U'\u0100', U'\u0151', U'\u4E2D', U'\u2603', U'\u00C0', U'\U0001F600'})
        EXPECT_EQ(cp437FromUnicode(missing), -1) << static_cast<unsigned>(missing);
}

}  // namespace
