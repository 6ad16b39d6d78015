// SDL keys onto the shared PC key texts.
#include "window/window_keys.h"

#include <string_view>

#include "pc/utf8.h"

namespace {

// The lock keys and SDLK_MODE count as modifiers too. windowKeyTakesText needs this test because a
// press of Ctrl or Alt can itself arrive with that modifier's bit set, and would otherwise pass
// for a key struck under it.
bool isModifierKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The grey keys and F keys, then the keypad's twins of the grey keys.
constexpr WindowExtendedKey kWindowExtendedKeysRows[] = {
    {SDLK_UP, PcKey::Up, false},
    {SDLK_DOWN, PcKey::Down, false},
    {SDLK_LEFT, PcKey::Left, false},
    {SDLK_RIGHT, PcKey::Right, false},
    {SDLK_HOME, PcKey::Home, false},
    {SDLK_END, PcKey::End, false},
    {SDLK_PAGEUP, PcKey::PageUp, false},
    {SDLK_PAGEDOWN, PcKey::PageDown, false},
    {SDLK_INSERT, PcKey::Insert, false},
    {SDLK_DELETE, PcKey::Delete, false},
    {SDLK_F1, PcKey::F1, false},
    {SDLK_F2, PcKey::F2, false},
    {SDLK_F3, PcKey::F3, false},
    {SDLK_F4, PcKey::F4, false},
    {SDLK_F5, PcKey::F5, false},
    {SDLK_F6, PcKey::F6, false},
    {SDLK_F7, PcKey::F7, false},
    {SDLK_F8, PcKey::F8, false},
    {SDLK_F9, PcKey::F9, false},
    {SDLK_F10, PcKey::F10, false},
    {SDLK_F11, PcKey::F11, false},
    {SDLK_F12, PcKey::F12, false},
    {SDLK_KP_8, PcKey::Up, true},
    {SDLK_KP_2, PcKey::Down, true},
    {SDLK_KP_4, PcKey::Left, true},
    {SDLK_KP_6, PcKey::Right, true},
    {SDLK_KP_7, PcKey::Home, true},
    {SDLK_KP_1, PcKey::End, true},
    {SDLK_KP_9, PcKey::PageUp, true},
    {SDLK_KP_3, PcKey::PageDown, true},
    {SDLK_KP_0, PcKey::Insert, true},
    {SDLK_KP_PERIOD, PcKey::Delete, true},
    {SDLK_KP_5, PcKey::Centre, true},
};
const std::span<const WindowExtendedKey> kWindowExtendedKeys = kWindowExtendedKeysRows;

// windowKeyText picks its special cases by code, not by key: 9 for Shift with Tab, 27 for Escape.
// Both Enter keys share 13 and so give the same text.
constexpr WindowControlKey kWindowControlKeysRows[] = {
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_ESCAPE, 27},
};
const std::span<const WindowControlKey> kWindowControlKeys = kWindowControlKeysRows;

// Modifiers are written as whole left-and-right groups, since windowTogglesFullscreen widens what
// is held to groups before comparing; an entry with KMOD_LALT alone would never match.
const std::array<WindowScreenKey, 3> kWindowFullscreenKeys = {{
    {SDLK_F11, KMOD_NONE},
    {SDLK_RETURN, KMOD_ALT},
    {SDLK_KP_ENTER, KMOD_ALT},
}};

// The groups held must match exactly, so Ctrl+Alt+Return does not toggle. Locks are left out: Left
// Alt with Num Lock on becomes plain KMOD_ALT and matches. windowKeyText gives these same keys a
// text, so a caller wanting only the toggle must ask here first.
bool windowTogglesFullscreen(SDL_Keycode key, Uint16 modifiers) {
    Uint16 held = KMOD_NONE;
    for (Uint16 group : {Uint16{KMOD_CTRL}, Uint16{KMOD_ALT}, Uint16{KMOD_SHIFT}})
        if (modifiers & group) held = static_cast<Uint16>(held | group);
    for (const WindowScreenKey& k : kWindowFullscreenKeys)
        if (k.key == key && k.modifiers == held) return true;
    return false;
}

// Empty means the press itself gives no key text, as for a plain letter, whose character comes
// through windowTextKeys with its case and layout applied.
std::string windowKeyText(SDL_Keycode key, Uint16 modifiers) {
    const PcModifier modifier =
        pcModifierHeld((modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_SHIFT) != 0);
    for (const WindowExtendedKey& k : kWindowExtendedKeys) {
        if (k.key != key) continue;
        if (!k.keypad) return pcExtendedKeyText(k.pc, modifier);
        // Num Lock, or Shift without it, makes the keypad type digits.
        const bool digits = ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
        // With Num Lock on, keypad 8 gives nothing here, leaving the digit to text input; adding
        // Shift makes it Up. Ctrl and Alt override the digits in either state.
        if (digits && modifier != PcModifier::Ctrl && modifier != PcModifier::Alt) return {};
        // Shift gets this far only with Num Lock on, where it has already served to turn the digit
        // into a cursor key, so it is not passed on as a modifier.
        return pcExtendedKeyText(k.pc, modifier == PcModifier::Shift ? PcModifier::None : modifier);
    }
    for (const WindowControlKey& k : kWindowControlKeys) {
        if (k.key != key) continue;
        if (k.code == 9 && modifier == PcModifier::Shift) return pcBackTabText();
        // Escape is excepted, so Alt+Escape still gives the plain Escape text. Ctrl is not looked
        // at for any key in this table.
        if (k.code != 27 && modifier == PcModifier::Alt) return pcAltText(static_cast<char32_t>(k.code));
        return pcControlText(k.code);
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        if (modifier == PcModifier::Ctrl) return pcCtrlLetterText(static_cast<char32_t>(key));
        if (modifier == PcModifier::Alt) return pcAltText(static_cast<char32_t>(key));
        return {};
    }
    // Alt with a digit or punctuation key: the key as it is printed
    // unshifted, which SDL gives as its key code.
    if (modifier == PcModifier::Alt && key >= 32 && key < 127) return pcAltText(static_cast<char32_t>(key));
    return {};
}

// This can be true where windowKeyText gives nothing, as for Ctrl+5. Shift alone does not count.
bool windowKeyTakesText(SDL_Keycode key, Uint16 modifiers) {
    // Only these give text that SDL passes on: extended keys give none, and
    // control keys and Ctrl with a letter give control codes, which SDL drops.
    return !isModifierKey(key) && (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0;
}

// The text must be a non-null, zero-terminated string. Order is kept, but characters without a PC
// key text are dropped, so the result may be shorter or empty.
std::vector<std::string> windowTextKeys(const char* utf8) {
    std::vector<std::string> keys;
    const std::string_view text(utf8);
    // The loop has no step of its own: decodeUtf8 must move i forward on every call, even when it
    // returns a negative value, or the loop never ends.
    for (std::size_t i = 0; i < text.size();) {
        const long ch = decodeUtf8(text, i);
        if (ch < 0) continue;
        std::string key = pcTypedCharText(static_cast<char32_t>(ch));
        if (!key.empty()) keys.push_back(std::move(key));
    }
    return keys;
}
