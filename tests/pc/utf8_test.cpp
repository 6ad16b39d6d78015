// The displays' UTF-8 reader and writer: each well-formed length gives its
// character and steps past it; every kind of malformed sequence gives none
// and steps past its first byte only, so the next byte is read afresh; each
// character is written as the bytes of its one well-formed sequence.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/utf8.h"

namespace {

struct Case {
    const char* what;
    std::string_view bytes;
    long character;      // -1: none
    std::size_t after;   // where reading stops
};

const Case kCases[] = {
    {"ASCII", "A!", 0x41, 1},
    {"two bytes: e grave", "\xC3\xA8", 0xE8, 2},
    {"three bytes: the euro sign", "\xE2\x82\xAC", 0x20AC, 3},
    {"four bytes: a face", "\xF0\x9F\x98\x80", 0x1F600, 4},
    {"the last character", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"past the last character", "\xF4\x90\x80\x80", -1, 1},
    {"two-byte overlong", "\xC1\x81", -1, 1},
    {"three-byte overlong", "\xE0\x83\xA8", -1, 1},
    {"four-byte overlong", "\xF0\x82\x82\xAC", -1, 1},
    {"a surrogate", "\xED\xA0\x80", -1, 1},
    {"a stray continuation byte", "\x80" "A", -1, 1},
    {"a byte that never starts one", "\xFF", -1, 1},
    {"cut short at the end", "\xE2\x82", -1, 1},
    {"cut short by ASCII", "\xC3" "A", -1, 1},
};

TEST(Utf8, EachSequenceGivesItsCharacterOrNone) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::size_t i = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, i), c.character);
        EXPECT_EQ(i, c.after);
    }
}

TEST(Utf8, EachCharacterIsWrittenAsItsSequence) {
    for (const Case& c : kCases) {
        if (c.character < 0) continue;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodeUtf8(static_cast<char32_t>(c.character)), c.bytes.substr(0, c.after));
    }
    // The edges of each length.
    EXPECT_EQ(encodeUtf8(0x7F), "\x7F");
    EXPECT_EQ(encodeUtf8(0x80), "\xC2\x80");
    EXPECT_EQ(encodeUtf8(0x7FF), "\xDF\xBF");
    EXPECT_EQ(encodeUtf8(0x800), "\xE0\xA0\x80");
    EXPECT_EQ(encodeUtf8(0xFFFF), "\xEF\xBF\xBF");
    EXPECT_EQ(encodeUtf8(0x10000), "\xF0\x90\x80\x80");
    EXPECT_EQ(encodeUtf8(0), std::string(1, '\0'));
}

TEST(Utf8, ReadsOnFromWhereItStopped) {
    const std::string_view text = "a\xC3\xA8\xE2\x82" "b";
    std::size_t i = 0;
    EXPECT_EQ(decodeUtf8(text, i), 'a');
    EXPECT_EQ(decodeUtf8(text, i), 0xE8);
    EXPECT_EQ(decodeUtf8(text, i), -1);  // E2 82 cut short by b
    EXPECT_EQ(decodeUtf8(text, i), -1);  // 82 alone
    EXPECT_EQ(decodeUtf8(text, i), 'b');
    EXPECT_EQ(i, text.size());
}

}  // namespace
