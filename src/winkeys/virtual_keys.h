// The Windows displays' shared keys: the virtual-key codes that Windows
// gives the keys with no character and the keys whose PC code comes from
// the key itself, whatever a console event or a window message says it
// typed. The console and the window read the same virtual keys; each
// display keeps only its own rules for the modifiers and characters.
//
// Invariants: the codes are winuser.h's own numbers, written out so that
// this room needs no Windows header and its tables are tested on every
// build; every PcKey has exactly one row; pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pc/pc_keys.h"

// Virtual-key codes (winuser.h) named by the tables and the displays' rules.
constexpr std::uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkF11 = 0x7A;

// A key that gives no character, by its virtual key.
struct VirtualExtendedKey {
    std::uint16_t virtualKey;
    PcKey key;
};
extern const std::span<const VirtualExtendedKey> kVirtualExtendedKeys;

// The PC key of a virtual key that gives no character, if it is one.
std::optional<PcKey> virtualExtendedKey(std::uint16_t virtualKey);

// A key whose PC code comes from the key itself (ESC, Enter, Backspace,
// Tab): its code alone and with Ctrl (0 for nothing).
struct VirtualControlKey {
    std::uint16_t virtualKey;
    int code;
    int ctrlCode;
};
extern const std::span<const VirtualControlKey> kVirtualControlKeys;

// The PC's text of a key whose code comes from the key, with the modifier
// that counts (Shift with Tab is the back tab, Alt gives the key's Alt
// code); nullopt for any other virtual key, "" for what the PC gives nothing.
std::optional<std::string> virtualControlKeyText(std::uint16_t virtualKey, PcModifier modifier);
