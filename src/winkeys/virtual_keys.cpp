// The virtual keys of the PC's extended and control keys, one table each.
#include "winkeys/virtual_keys.h"

#include <iterator>

namespace {

// The grey editing keys and their keypad twins (Num Lock off) give the same
// virtual keys, told apart only by the console's enhanced flag or the
// message's extended bit: the PC gives both the same codes. VK_CLEAR is the
// keypad's 5 with Num Lock off.
constexpr VirtualExtendedKey kExtended[] = {
    {0x26, PcKey::Up},     {0x28, PcKey::Down},   {0x25, PcKey::Left},   {0x27, PcKey::Right},
    {0x24, PcKey::Home},   {0x23, PcKey::End},    {0x21, PcKey::PageUp}, {0x22, PcKey::PageDown},
    {0x2D, PcKey::Insert}, {0x2E, PcKey::Delete}, {0x0C, PcKey::Centre},
    {0x70, PcKey::F1},     {0x71, PcKey::F2},     {0x72, PcKey::F3},     {0x73, PcKey::F4},
    {0x74, PcKey::F5},     {0x75, PcKey::F6},     {0x76, PcKey::F7},     {0x77, PcKey::F8},
    {0x78, PcKey::F9},     {0x79, PcKey::F10},    {kVkF11, PcKey::F11},  {0x7B, PcKey::F12},
};
static_assert(std::size(kExtended) == static_cast<std::size_t>(PcKey::F12) + 1, "one row for every PcKey");

// Ctrl+Enter is the PC's line feed, Ctrl+Backspace its delete (127); Ctrl+Tab
// gives nothing.
constexpr VirtualControlKey kControl[] = {
    {kVkEscape, 27, 27},
    {kVkReturn, 13, 10},
    {kVkBack, 8, 127},
    {kVkTab, 9, 0},
};

}  // namespace

const std::span<const VirtualExtendedKey> kVirtualExtendedKeys = kExtended;
const std::span<const VirtualControlKey> kVirtualControlKeys = kControl;

std::optional<PcKey> virtualExtendedKey(std::uint16_t virtualKey) {
    for (const VirtualExtendedKey& k : kVirtualExtendedKeys)
        if (k.virtualKey == virtualKey) return k.key;
    return std::nullopt;
}

std::optional<std::string> virtualControlKeyText(std::uint16_t virtualKey, PcModifier modifier) {
    for (const VirtualControlKey& k : kVirtualControlKeys) {
        if (k.virtualKey != virtualKey) continue;
        switch (modifier) {
        case PcModifier::Ctrl: return k.ctrlCode ? pcControlText(k.ctrlCode) : std::string{};
        case PcModifier::Alt: return pcAltText(static_cast<char32_t>(k.code));
        case PcModifier::Shift: return virtualKey == kVkTab ? pcBackTabText() : pcControlText(k.code);
        case PcModifier::None: return pcControlText(k.code);
        }
    }
    return std::nullopt;
}
