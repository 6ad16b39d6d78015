// The Windows displays' shared keys: both tables walked whole, each virtual
// key checked against winuser.h's numbers written out here by hand, and
// what it gives with each modifier against the PC keyboard's chart.
#include "winkeys/virtual_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "pc/pc_key_chart.h"

namespace {

std::string code(int c) { return std::string(1, static_cast<char>(c)); }

constexpr PcModifier kModifiers[] = {PcModifier::None, PcModifier::Shift, PcModifier::Ctrl, PcModifier::Alt};

// The row of an expected table for a virtual key, or nullptr.
template <class Row>
const Row* rowFor(std::span<const Row> rows, std::uint16_t vk) {
    for (const Row& row : rows)
        if (row.vk == vk) return &row;
    return nullptr;
}

// winuser.h's virtual keys of the keys that give no character.
struct WinuserRow {
    std::uint16_t vk;
    const char* name;
    PcKey key;
};
constexpr WinuserRow kWinuser[] = {
    {0x26, "VK_UP", PcKey::Up},         {0x28, "VK_DOWN", PcKey::Down},     {0x25, "VK_LEFT", PcKey::Left},
    {0x27, "VK_RIGHT", PcKey::Right},   {0x24, "VK_HOME", PcKey::Home},     {0x23, "VK_END", PcKey::End},
    {0x21, "VK_PRIOR", PcKey::PageUp},  {0x22, "VK_NEXT", PcKey::PageDown}, {0x2D, "VK_INSERT", PcKey::Insert},
    {0x2E, "VK_DELETE", PcKey::Delete}, {0x0C, "VK_CLEAR", PcKey::Centre},  {0x70, "VK_F1", PcKey::F1},
    {0x71, "VK_F2", PcKey::F2},         {0x72, "VK_F3", PcKey::F3},         {0x73, "VK_F4", PcKey::F4},
    {0x74, "VK_F5", PcKey::F5},         {0x75, "VK_F6", PcKey::F6},         {0x76, "VK_F7", PcKey::F7},
    {0x77, "VK_F8", PcKey::F8},         {0x78, "VK_F9", PcKey::F9},         {0x79, "VK_F10", PcKey::F10},
    {0x7A, "VK_F11", PcKey::F11},       {0x7B, "VK_F12", PcKey::F12},
};

TEST(VirtualKeys, EveryExtendedKeyIsItsWinuserKeyAndGivesThePcCodes) {
    std::set<std::uint16_t> seen;
    std::set<PcKey> keys;
    for (const VirtualExtendedKey& row : kVirtualExtendedKeys) {
        const WinuserRow* winuser = rowFor<WinuserRow>(kWinuser, row.virtualKey);
        ASSERT_NE(winuser, nullptr) << "virtual key " << row.virtualKey << " gives a character";
        SCOPED_TRACE(winuser->name);
        EXPECT_TRUE(seen.insert(row.virtualKey).second) << "two rows for one virtual key";
        EXPECT_TRUE(keys.insert(row.key).second) << "two virtual keys for one PC key";
        EXPECT_EQ(row.key, winuser->key);
        ASSERT_EQ(virtualExtendedKey(row.virtualKey), winuser->key);
        for (PcModifier modifier : kModifiers)
            EXPECT_EQ(pcExtendedKeyText(row.key, modifier), pcchart::keyText(winuser->key, modifier));
    }
    EXPECT_EQ(seen.size(), std::size(kWinuser)) << "a key of winuser.h has no row";
}

TEST(VirtualKeys, EveryControlKeyGivesItsCodeWithEachModifier) {
    struct Expected {
        std::uint16_t vk;
        const char* name;
        std::string plain, shift, ctrl, alt;
    };
    const Expected kExpected[] = {
        {0x1B, "VK_ESCAPE", code(27), code(27), code(27), pcchart::altText(27)},
        {0x0D, "VK_RETURN", code(13), code(13), code(10), pcchart::altText(13)},  // Ctrl: line feed
        {0x08, "VK_BACK", code(8), code(8), code(127), pcchart::altText(8)},       // Ctrl: DEL
        {0x09, "VK_TAB", code(9), pcchart::backTabText(), "", pcchart::altText(9)},
    };
    std::set<std::uint16_t> seen;
    for (const VirtualControlKey& row : kVirtualControlKeys) {
        const Expected* e = rowFor<Expected>(kExpected, row.virtualKey);
        ASSERT_NE(e, nullptr) << "virtual key " << row.virtualKey << " has no code of its own";
        SCOPED_TRACE(e->name);
        EXPECT_TRUE(seen.insert(row.virtualKey).second) << "two rows for one virtual key";
        EXPECT_EQ(virtualControlKeyText(row.virtualKey, PcModifier::None), e->plain);
        EXPECT_EQ(virtualControlKeyText(row.virtualKey, PcModifier::Shift), e->shift);
        EXPECT_EQ(virtualControlKeyText(row.virtualKey, PcModifier::Ctrl), e->ctrl);
        EXPECT_EQ(virtualControlKeyText(row.virtualKey, PcModifier::Alt), e->alt);
    }
    EXPECT_EQ(seen.size(), std::size(kExpected)) << "a key with a code of its own has no row";
}

TEST(VirtualKeys, OtherKeysAreInNeitherTable) {
    // A letter, a digit, the space bar, the keypad's 5 with Num Lock on
    // (VK_NUMPAD5), Shift, and no key at all.
    for (std::uint16_t vk : std::initializer_list<std::uint16_t>{0x41, 0x35, 0x20, 0x65, 0x10, 0x00}) {
        EXPECT_EQ(virtualExtendedKey(vk), std::nullopt) << vk;
        for (PcModifier modifier : kModifiers) EXPECT_EQ(virtualControlKeyText(vk, modifier), std::nullopt) << vk;
    }
    // An extended key has no code of its own, a control key no scan code.
    EXPECT_EQ(virtualControlKeyText(0x26, PcModifier::None), std::nullopt);
    EXPECT_EQ(virtualExtendedKey(0x0D), std::nullopt);
}

}  // namespace
