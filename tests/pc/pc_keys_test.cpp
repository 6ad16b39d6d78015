// The PC's key texts, against the PC keyboard's chart written out once by
// hand (pc_key_chart.h, which each display's key test replays too):
// the extended keys' table walked whole with every modifier and their order,
// Alt and Ctrl with the character keys, typed characters through code page
// 437 with the glyphs of acting codes refused; and the 15-key buffer. Each
// display's own key test checks only which of its keys is which PC key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/pc_key_buffer.h"
#include "pc/pc_key_chart.h"
#include "pc/pc_keys.h"

namespace {

using pcchart::ext;
using pcchart::kPcKeyChart;
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

TEST(PcKeys, EveryExtendedKeyGivesItsChartCodesWithEachModifier) {
    std::set<PcKey> listed;
    for (const PcExtendedKey& k : kPcExtendedKeys) EXPECT_TRUE(listed.insert(k.key).second) << k.name;
    EXPECT_EQ(listed.size(), std::size(kPcKeyChart));
    for (const pcchart::ChartRow& c : kPcKeyChart) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_TRUE(listed.count(c.key));
        EXPECT_EQ(pcExtendedKeyText(c.key, PcModifier::None), ext(c.plain));
        EXPECT_EQ(pcExtendedKeyText(c.key, PcModifier::Shift), ext(c.shift));
        EXPECT_EQ(pcExtendedKeyText(c.key, PcModifier::Ctrl), ext(c.ctrl));
        EXPECT_EQ(pcExtendedKeyText(c.key, PcModifier::Alt), ext(c.alt));
    }
}

TEST(PcKeys, CtrlWinsOverAltWhichWinsOverShift) {
    struct Row {
        bool ctrl, alt, shift;
        PcModifier held;
    };
    const Row rows[] = {
        {false, false, false, PcModifier::None}, {false, false, true, PcModifier::Shift},
        {false, true, false, PcModifier::Alt},   {false, true, true, PcModifier::Alt},
        {true, false, false, PcModifier::Ctrl},  {true, false, true, PcModifier::Ctrl},
        {true, true, false, PcModifier::Ctrl},   {true, true, true, PcModifier::Ctrl},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pcModifierHeld(r.ctrl, r.alt, r.shift), r.held) << r.ctrl << r.alt << r.shift;
}

TEST(PcKeys, AltWithACharacterKeyGivesThatKeysScanCode) {
    int letters = 0;
    for (const pcchart::AltRow& r : pcchart::kPcAltChart) {
        EXPECT_EQ(pcAltText(r.ch), r.text) << static_cast<unsigned>(r.ch);
        if (r.ch >= U'a' && r.ch <= U'z') {
            ++letters;
            EXPECT_EQ(pcAltText(r.ch - U'a' + U'A'), r.text) << static_cast<char>(r.ch);
        }
    }
    EXPECT_EQ(letters, 26);
}

TEST(PcKeys, CtrlWithALetterAndTheControlKeys) {
    for (char32_t letter = U'a'; letter <= U'z'; ++letter) {
        const int code = static_cast<int>(letter - U'a') + 1;
        EXPECT_EQ(pcCtrlLetterText(letter), one(code)) << static_cast<char>(letter);
        EXPECT_EQ(pcCtrlLetterText(letter - U'a' + U'A'), one(code)) << static_cast<char>(letter);
    }
    for (char32_t other : {U'1', U'@', U'[', U'è', U' '}) EXPECT_EQ(pcCtrlLetterText(other), "");
    EXPECT_EQ(pcBackTabText(), pcchart::backTabText());
    for (int code : {8, 9, 13, 27}) EXPECT_EQ(pcControlText(code), one(code));
}

TEST(PcKeys, TypedCharactersGiveTheirCodePage437CodesAndNeverAControlKey) {
    struct Row {
        char32_t ch;
        std::string text;
    };
    const Row rows[] = {
        // An Italian keyboard's letters and signs.
        {U'a', "a"}, {U'Z', "Z"}, {U'7', "7"}, {U' ', " "}, {U'~', "~"},
        {U'è', one(138)}, {U'é', one(130)}, {U'à', one(133)}, {U'ò', one(149)}, {U'ù', one(151)},
        {U'ì', one(141)}, {U'ç', one(135)}, {U'£', one(156)}, {U'§', one(21)}, {U'°', one(248)},
        // Glyphs of the codes that act when printed or read: 7 to 13, 27 to 31.
        {U'•', ""}, {U'◘', ""}, {U'○', ""}, {U'◙', ""}, {U'♂', ""}, {U'♀', ""}, {U'♪', ""},
        {U'←', ""}, {U'∟', ""}, {U'↔', ""}, {U'▲', ""}, {U'▼', ""},
        // Their neighbours keep their codes.
        {U'♠', one(6)}, {U'♫', one(14)}, {U'→', one(26)}, {U'☺', one(1)}, {U'⌂', one(127)},
        {U'\u00A0', one(255)},
        // Control characters come from their own keys, never as text.
        {0, ""}, {9, ""}, {13, ""}, {27, ""},
        // Characters the set lacks.
        {U'€', ""}, {U'À', ""}, {U'\u4E2D', ""}, {U'\U0001F600', ""},
    };
    for (const Row& r : rows) EXPECT_EQ(pcTypedCharText(r.ch), r.text) << static_cast<unsigned>(r.ch);
}

TEST(PcKeyBuffer, FifteenKeysWaitOldestFirstAndTheRestAreDropped) {
    PcKeyBuffer buffer;
    std::string key;
    EXPECT_TRUE(buffer.empty());
    EXPECT_FALSE(buffer.pop(key));
    buffer.push("");  // a key that gives nothing
    EXPECT_TRUE(buffer.empty());
    for (int i = 0; i < 20; ++i) buffer.push(one('a' + i));
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(buffer.pop(key));
        EXPECT_EQ(key, one('a' + i));
    }
    EXPECT_FALSE(buffer.pop(key)) << "the keys typed while fifteen waited are lost";
    // A free place takes the next key again; clear drops every waiting one.
    buffer.push(ext(72));
    buffer.push("x");
    ASSERT_TRUE(buffer.pop(key));
    EXPECT_EQ(key, ext(72));
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
