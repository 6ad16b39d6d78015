// SDL key and text events as the PC's key texts: one code for a key that
// gives a character, code 0 and the key's scan code for one that does not.
// The texts themselves come from the shared PC key table; this file only
// says which SDL key is which PC key.
//
// Invariants: the functions are pure. A character reaches the game only
// through text input; a key press gives a text only for keys that type no
// character (control keys, extended keys) or that Ctrl or Alt turn into
// something else. A press that Ctrl or Alt modify takes the text input SDL
// queued right behind it (windowKeyTakesText), so no key counts twice.
#pragma once

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

#include "pc/pc_keys.h"

// An SDL key that is a PC extended key. Keypad keys count only with Num
// Lock off; with it on they type their digit through text input.
struct WindowExtendedKey {
    SDL_Keycode key;
    PcKey pc;
    bool keypad;
};
extern const std::span<const WindowExtendedKey> kWindowExtendedKeys;

// An SDL key that gives a control code by itself.
struct WindowControlKey {
    SDL_Keycode key;
    int code;
};
extern const std::span<const WindowControlKey> kWindowControlKeys;

// A key that the desktop's convention gives to full screen and back: held
// with exactly these of Ctrl, Alt and Shift (KMOD_ALT meaning either Alt),
// it never reaches the game.
struct WindowScreenKey {
    SDL_Keycode key;
    Uint16 modifiers;
};
extern const std::array<WindowScreenKey, 3> kWindowFullscreenKeys;

// True when the key press toggles full screen (F11, Alt+Enter).
bool windowTogglesFullscreen(SDL_Keycode key, Uint16 modifiers);

// The key text of a key press with the modifiers held (SDL's KMOD_ bits),
// or "" when the press gives nothing of its own: a character key typed
// plainly (its character comes as text input), a modifier alone, or a
// combination the PC keyboard could not produce.
std::string windowKeyText(SDL_Keycode key, Uint16 modifiers);

// True when the text input that SDL queues right behind this key press must
// be dropped: Ctrl or Alt were held, so the press stood for the key.
bool windowKeyTakesText(SDL_Keycode key, Uint16 modifiers);

// The key texts of one text input event (UTF-8): each character's code
// page 437 code; characters the set lacks, the glyphs of control codes
// and malformed bytes are left out.
std::vector<std::string> windowTextKeys(const char* utf8);
