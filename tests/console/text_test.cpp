// Text and number operations, as tables of inputs and expected results.
#include <gtest/gtest.h>

#include "console/text.h"

namespace {

// The length is given because a string built from the bare literal would end at the leading zero
// code and be empty.
const std::string kUp("\0H", 2);  // the text of the up arrow: code 0, scan code 72

// The first place belongs to the sign: a blank for 7, the minus itself for -3. Callers that want
// bare digits must cut the blank off.
TEST(NumberText, BlankInFrontOfNonNegativeNumbers) {
    const std::pair<double, std::string> cases[] = {
        {0, " 0"}, {7, " 7"}, {42, " 42"}, {525, " 525"}, {-3, "-3"}, {100, " 100"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(numberText(x), text) << x;
}

// Blanks, tabs and line feeds are skipped even between digits, so "1 2" is 12. D marks an exponent
// as E does, and an exponent without digits is ignored: "3e+" is 3. Reading stops at the first
// code that cannot continue the number, and with no number at all the result is 0.
TEST(TextNumber, ReadsTheNumberAtTheStart) {
    const std::pair<std::string, double> cases[] = {
        {"7", 7},         {kUp, 0},          {" ", 0},         {" 5", 5},
        {"12", 12},       {"", 0},           {"a", 0},         {"\r", 0},
        {"\x1b", 0},      {"\b", 0},         {"1 2", 12},      {"\t-3", -3},
        {"+4x", 4},       {"2.5", 2.5},      {"1.5e2", 150},   {"1D2", 100},
        {"3e", 3},        {"3e+", 3},        {".5", 0.5},      {"-", 0},
        {"1.2.3", 1.2},   {"5\n7", 57},      {" 0", 0},        {"09", 9},
    };
    for (const auto& [text, x] : cases) EXPECT_DOUBLE_EQ(textNumber(text), x) << '"' << text << '"';
}

// Positions count from 1: in "MARIO" a middle part from 4 asking for five codes gets the two that
// remain, and one from 6 is empty.
TEST(TextParts, CutAsAskedAndNeverPastTheEnds) {
    const std::string t = "MARIO";
    EXPECT_EQ(leftPart(t, 0), "");
    EXPECT_EQ(leftPart(t, 2), "MA");
    EXPECT_EQ(leftPart(t, 9), "MARIO");
    EXPECT_EQ(rightPart("ROSA", 10), "ROSA");
    EXPECT_EQ(rightPart(t, 3), "RIO");
    EXPECT_EQ(rightPart(t, 0), "");
    EXPECT_EQ(middlePart(t, 1, 1), "M");
    EXPECT_EQ(middlePart(t, 4, 5), "IO");
    EXPECT_EQ(middlePart(t, 6, 1), "");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(charText(13), "\r");
    // Comparing with the literal "\0" would compare with an empty text, so the expected string is
    // built by count.
    EXPECT_EQ(charText(0), std::string(1, '\0'));
}

TEST(TextParts, FixedWidthFields) {
    EXPECT_EQ(rightAligned("ROSA", 10), "      ROSA");
    EXPECT_EQ(rightAligned("ABCDEFGHIJKL", 10), "CDEFGHIJKL");  // the oldest codes fall off the left
    // Width 3 drops the blank that numberText puts in front of a three-digit number.
    EXPECT_EQ(rightAligned(" 125", 3), "125");
    EXPECT_EQ(leftAligned("ROSA", 10), "ROSA      ");
    EXPECT_EQ(leftAligned("ABCDEFGHIJKL", 10), "ABCDEFGHIJ");
    EXPECT_EQ(leftAligned("", 3), "   ");
}

// Key texts are changed like any other: scan code 104 becomes 72, which turns that key's text into
// the up arrow's.
TEST(UpperCase, ChangesOnlyAToZ) {
    const std::pair<std::string, std::string> cases[] = {
        {"mario", "MARIO"},
        {"De Luca", "DE LUCA"},
        {"caf\x82", "CAF\x82"},                        // é stays é
        {"{`@[", "{`@["},                               // neighbours of the letter ranges
        {std::string("\0h", 2), std::string("\0H", 2)},  // a scan code from 97 to 122 changes too
        {kUp, kUp},
        {"uomo n. 1", "UOMO N. 1"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(upperCase(in), out) << in;
}

// A tab is no blank, so it stops the trimming and also keeps the blank behind it.
TEST(Trim, RemovesOnlyBlanks) {
    EXPECT_EQ(trimLeft("   DE LUCA  "), "DE LUCA  ");
    EXPECT_EQ(trimRight("   DE LUCA  "), "   DE LUCA");
    EXPECT_EQ(trimLeft("    "), "");
    EXPECT_EQ(trimRight(""), "");
    EXPECT_EQ(trimLeft("\t A"), "\t A");
    EXPECT_EQ(trimRight(std::string("A\0", 2)), std::string("A\0", 2));
}

// Codes above 127 must rank as unsigned: 0x82 is 130 and comes after "z" (122), whereas as a
// signed char it would be negative and come first.
TEST(CompareText, CodeByCodeUnsignedShorterFirst) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"A", "A", 0},     {"A", "B", -1},      {"AB", "A", 1},      {"", "A", -1},
        {"\x82", "z", 1},  {kUp, "0", -1},      {"5", "0", 1},       {"5", "9", -1},
        {"UOMO N. 1", "UOMO n. 1", -1},         {"MARIA", "MARIO", -1},
    };
    for (const auto& c : cases) {
        int r = compareText(c.a, c.b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(WholePart, RoundsTowardMinusInfinity) {
    EXPECT_EQ(wholePart(21.6), 21);
    EXPECT_EQ(wholePart(3), 3);
    // A plain cast to int would truncate this to 0.
    EXPECT_EQ(wholePart(-0.5), -1);
    EXPECT_EQ(wholePart(0.9999), 0);
}

}  // namespace
