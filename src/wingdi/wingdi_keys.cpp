// Window key messages to PC key texts.
#include "wingdi/wingdi_keys.h"

#include "winkeys/virtual_keys.h"

namespace {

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

bool windowTogglesFullscreen(std::uint16_t vk, WindowModifiers held) {
    if (vk == kVkF11 && !held.ctrl && !held.alt && !held.shift) return true;
    return vk == kVkReturn && held.alt && !held.ctrl;
}

std::string windowKeyDownText(std::uint16_t vk, WindowModifiers held) {
    const PcModifier modifier = pcModifierHeld(held.ctrl, held.alt, held.shift);
    if (const std::optional<PcKey> key = virtualExtendedKey(vk)) return pcExtendedKeyText(*key, modifier);
    // AltGr is Ctrl with Alt: what it types comes as a character.
    if (held.ctrl && held.alt) return {};
    if (std::optional<std::string> text = virtualControlKeyText(vk, modifier)) return *text;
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
