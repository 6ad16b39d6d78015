// Window key messages to PC key texts.
#include "wingdi/wingdi_keys.h"

#include <iterator>

namespace {

constexpr std::uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkF11 = 0x7A;

// The grey editing keys and their keypad twins with Num Lock off share
// their virtual keys; VK_CLEAR is the keypad's 5 with Num Lock off.
constexpr WindowExtendedKey kExtended[] = {
    {0x26, PcKey::Up},     {0x28, PcKey::Down},   {0x25, PcKey::Left},   {0x27, PcKey::Right},
    {0x24, PcKey::Home},   {0x23, PcKey::End},    {0x21, PcKey::PageUp}, {0x22, PcKey::PageDown},
    {0x2D, PcKey::Insert}, {0x2E, PcKey::Delete}, {0x0C, PcKey::Centre},
    {0x70, PcKey::F1},     {0x71, PcKey::F2},     {0x72, PcKey::F3},     {0x73, PcKey::F4},
    {0x74, PcKey::F5},     {0x75, PcKey::F6},     {0x76, PcKey::F7},     {0x77, PcKey::F8},
    {0x78, PcKey::F9},     {0x79, PcKey::F10},    {0x7A, PcKey::F11},    {0x7B, PcKey::F12},
};
static_assert(std::size(kExtended) == static_cast<std::size_t>(PcKey::F12) + 1, "one row for every PcKey");

// The PC's codes of the keys named by their own code, alone and with Ctrl.
int controlCode(std::uint16_t vk, bool ctrl) {
    switch (vk) {
    case kVkEscape: return 27;
    case kVkReturn: return ctrl ? 10 : 13;
    case kVkBack: return ctrl ? 127 : 8;
    case kVkTab: return ctrl ? 0 : 9;
    default: return -1;
    }
}

// The character keys Alt reaches, by virtual key: letters, digits and the
// US layout's punctuation keys (VK_OEM_*), as the PC's Alt codes follow
// the key, not what the layout prints on it.
char32_t usKeyOf(std::uint16_t vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    switch (vk) {
    case 0x20: return ' ';
    case 0xBD: return '-';
    case 0xBB: return '=';
    case 0xDB: return '[';
    case 0xDD: return ']';
    case 0xBA: return ';';
    case 0xDE: return '\'';
    case 0xC0: return '`';
    case 0xDC: return '\\';
    case 0xBC: return ',';
    case 0xBE: return '.';
    case 0xBF: return '/';
    default: return 0;
    }
}

}  // namespace

const std::span<const WindowExtendedKey> kWindowExtendedKeys = kExtended;

bool windowTogglesFullscreen(std::uint16_t vk, WindowModifiers held) {
    if (vk == kVkF11 && !held.ctrl && !held.alt && !held.shift) return true;
    return vk == kVkReturn && held.alt && !held.ctrl;
}

std::string windowKeyDownText(std::uint16_t vk, WindowModifiers held) {
    for (const WindowExtendedKey& k : kWindowExtendedKeys)
        if (k.virtualKey == vk) return pcExtendedKeyText(k.key, pcModifierHeld(held.ctrl, held.alt, held.shift));
    // AltGr is Ctrl with Alt: what it types comes as a character.
    if (held.ctrl && held.alt) return {};
    const int control = controlCode(vk, held.ctrl);
    if (control >= 0) {
        if (vk == kVkTab && held.shift && !held.ctrl && !held.alt) return pcBackTabText();
        if (held.alt) return pcAltText(static_cast<char32_t>(control));
        return control ? pcControlText(control) : std::string{};
    }
    if (held.ctrl && vk >= 'A' && vk <= 'Z') return pcCtrlLetterText(vk);
    if (held.alt) {
        const char32_t key = usKeyOf(vk);
        return key ? pcAltText(key) : std::string{};
    }
    return {};
}

std::string windowCharText(char32_t ch) {
    if (ch < 32 || ch == 127) return {};
    return pcTypedCharText(ch);
}
