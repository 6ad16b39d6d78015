// The PC's key texts, against the PC keyboard's chart written out here once
// by hand (scan code set 1, with the BIOS's codes for Shift, Ctrl and Alt):
// the extended keys' table walked whole with every modifier and their order,
// Alt and Ctrl with the character keys, typed characters through code page
// 437 with the glyphs of acting codes refused; and the 15-key buffer. Each
// display's own key test checks only which of its keys is which PC key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/pc_key_buffer.h"
#include "pc/pc_keys.h"

namespace {

std::string ext(int scan) { return scan ? std::string{'\0', static_cast<char>(scan)} : std::string{}; }
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

// The keys without a character: the scan codes alone, with Shift, with Ctrl
// and with Alt (0: the PC gives nothing).
struct ChartRow {
    PcKey key;
    int plain, shift, ctrl, alt;
};
constexpr ChartRow kChart[] = {
    {PcKey::Up, 72, 72, 141, 152},        {PcKey::Down, 80, 80, 145, 160},   {PcKey::Left, 75, 75, 115, 155},
    {PcKey::Right, 77, 77, 116, 157},     {PcKey::Home, 71, 71, 119, 151},   {PcKey::End, 79, 79, 117, 159},
    {PcKey::PageUp, 73, 73, 132, 153},    {PcKey::PageDown, 81, 81, 118, 161}, {PcKey::Insert, 82, 82, 146, 162},
    {PcKey::Delete, 83, 83, 147, 163},    {PcKey::Centre, 76, 76, 143, 0},
    {PcKey::F1, 59, 84, 94, 104},  {PcKey::F2, 60, 85, 95, 105},  {PcKey::F3, 61, 86, 96, 106},
    {PcKey::F4, 62, 87, 97, 107},  {PcKey::F5, 63, 88, 98, 108},  {PcKey::F6, 64, 89, 99, 109},
    {PcKey::F7, 65, 90, 100, 110}, {PcKey::F8, 66, 91, 101, 111}, {PcKey::F9, 67, 92, 102, 112},
    {PcKey::F10, 68, 93, 103, 113}, {PcKey::F11, 133, 135, 137, 139}, {PcKey::F12, 134, 136, 138, 140},
};

TEST(PcKeys, EveryExtendedKeyGivesItsChartCodesWithEachModifier) {
    std::set<PcKey> listed;
    for (const PcExtendedKey& k : kPcExtendedKeys) EXPECT_TRUE(listed.insert(k.key).second) << k.name;
    EXPECT_EQ(listed.size(), std::size(kChart));
    for (const ChartRow& c : kChart) {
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
    // Letter keys by row of the PC keyboard: Q..P 16..25, A..L 30..38, Z..M 44..50.
    const char* rowsOfKeys[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstScan[] = {16, 30, 44};
    int letters = 0;
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; rowsOfKeys[row][k]; ++k, ++letters) {
            const char letter = rowsOfKeys[row][k];
            EXPECT_EQ(pcAltText(static_cast<char32_t>(letter)), ext(firstScan[row] + k)) << letter;
            EXPECT_EQ(pcAltText(static_cast<char32_t>(letter - 'a' + 'A')), ext(firstScan[row] + k)) << letter;
        }
    }
    EXPECT_EQ(letters, 26);
    struct Row {
        char32_t ch;
        std::string text;
    };
    const Row rows[] = {
        {U'1', ext(120)}, {U'2', ext(121)}, {U'5', ext(124)}, {U'9', ext(128)}, {U'0', ext(129)},
        {U'-', ext(130)}, {U'=', ext(131)}, {U'[', ext(26)},  {U']', ext(27)},  {U';', ext(39)},
        {U'\'', ext(40)}, {U'`', ext(41)},  {U'\\', ext(43)}, {U',', ext(51)},  {U'.', ext(52)},
        {U'/', ext(53)},
        {8, ext(14)},     {127, ext(14)},   {13, ext(28)},    {9, ext(165)},    // Backspace, Enter, Tab
        {U' ', " "},                                                            // the space bar: a blank
        {U'!', ""},       {U'è', ""},       {1, ""},          {27, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(pcAltText(r.ch), r.text) << static_cast<unsigned>(r.ch);
}

TEST(PcKeys, CtrlWithALetterAndTheControlKeys) {
    for (char32_t letter = U'a'; letter <= U'z'; ++letter) {
        const int code = static_cast<int>(letter - U'a') + 1;
        EXPECT_EQ(pcCtrlLetterText(letter), one(code)) << static_cast<char>(letter);
        EXPECT_EQ(pcCtrlLetterText(letter - U'a' + U'A'), one(code)) << static_cast<char>(letter);
    }
    for (char32_t other : {U'1', U'@', U'[', U'è', U' '}) EXPECT_EQ(pcCtrlLetterText(other), "");
    EXPECT_EQ(pcBackTabText(), ext(15));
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
