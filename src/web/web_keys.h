// Browser keyboard events as the PC's key texts. The page hands over what a
// keydown event reports (KeyboardEvent.key, .code and the modifiers); the
// shared PC key table turns it into one code for a key that gives a
// character, or code 0 and a scan code for one that does not.
//
// Invariants: pure functions of the event. A key or combination the PC
// could not give, a lone modifier, a dead key, Tab, and anything with Alt
// (not AltGr) or the Meta (Command, Windows) key held give "", which the
// page leaves to the browser and never hands over.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pc/pc_keys.h"

struct WebKeyEvent {
    std::string_view key;   // KeyboardEvent.key: "a", "è", "Enter", "ArrowUp", "F5", "Dead"...
    std::string_view code;  // KeyboardEvent.code, the physical key: "KeyA", "Numpad8"...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGraph = false;  // AltGr, which browsers may also report as Ctrl and Alt
    bool meta = false;
};

// The keys that give no character, by their KeyboardEvent.key name. The
// keypad gives the same names with Num Lock off, so it maps onto the same
// PC keys; its 5 then reports "Clear".
struct WebNamedKey {
    std::string_view name;
    PcKey key;
};
extern const std::span<const WebNamedKey> kWebNamedKeys;

// The PC key text for one keydown event, "" when the game takes nothing.
std::string webKeyText(const WebKeyEvent& event);
