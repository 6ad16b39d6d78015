// Browser keyboard events to PC key texts, through the shared PC key table.
#include "web/web_keys.h"

#include <optional>

#include "pc/utf8.h"

namespace {

// The one Unicode character a UTF-8 text holds, or nothing when it holds
// none, several, or is not valid UTF-8 ("Enter" and "Dead" are names).
std::optional<char32_t> singleCharacter(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t end = 0;
    const long ch = decodeUtf8(text, end);
    if (ch < 0 || end != text.size()) return std::nullopt;
    return static_cast<char32_t>(ch);
}

// The letter of a letter key on the US layout: its KeyboardEvent.code is
// "Key" and that letter, whatever the layout prints on it.
std::optional<char32_t> usLetterOf(std::string_view code) {
    if (code.size() != 4 || !code.starts_with("Key") || code[3] < 'A' || code[3] > 'Z') return std::nullopt;
    return static_cast<char32_t>(code[3] - 'A' + 'a');
}

// The letter a Ctrl combination stands for: the one the layout prints on
// the key, or, for a layout without Latin letters, the US one of its place.
std::string ctrlLetter(const WebKeyEvent& e) {
    if (auto ch = singleCharacter(e.key)) {
        std::string text = pcCtrlLetterText(*ch);
        if (!text.empty()) return text;
    }
    if (auto us = usLetterOf(e.code)) return pcCtrlLetterText(*us);
    return {};
}

// Enter, Backspace and ESC, which give control codes of their own.
std::optional<std::string> controlKey(const WebKeyEvent& e) {
    if (e.key == "Enter") return pcControlText(e.ctrl ? 10 : 13);          // Ctrl+Enter gives a line feed
    if (e.key == "Backspace") return pcControlText(e.ctrl ? 127 : 8);  // Ctrl+Backspace gives DEL
    if (e.key == "Escape" || e.key == "Esc") return pcControlText(27);
    return std::nullopt;
}

}  // namespace

constexpr WebNamedKey kWebNamedKeysRows[] = {
    {"ArrowUp", PcKey::Up},       {"ArrowDown", PcKey::Down},     {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},           {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},    {"PageDown", PcKey::PageDown},  {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},    {"Clear", PcKey::Centre},       {"F1", PcKey::F1},
    {"F2", PcKey::F2},            {"F3", PcKey::F3},              {"F4", PcKey::F4},
    {"F5", PcKey::F5},            {"F6", PcKey::F6},              {"F7", PcKey::F7},
    {"F8", PcKey::F8},            {"F9", PcKey::F9},              {"F10", PcKey::F10},
    {"F11", PcKey::F11},          {"F12", PcKey::F12},
};
const std::span<const WebNamedKey> kWebNamedKeys = kWebNamedKeysRows;

std::string webKeyText(const WebKeyEvent& e) {
    // Meta, Alt (the browser's menus) and Tab (moving the focus) stay the
    // browser's; the page never hands them over.
    if (e.meta || (e.alt && !e.altGraph) || e.key == "Tab") return {};
    // AltGr types the character printed on the key (on an Italian keyboard
    // AltGr with è gives "["); browsers may report it as Ctrl and Alt.
    const bool plainTyping = e.altGraph || (!e.ctrl && !e.alt);
    for (const WebNamedKey& k : kWebNamedKeys)
        if (k.name == e.key) return pcExtendedKeyText(k.key, pcModifierHeld(e.ctrl, e.alt, e.shift));
    if (auto control = controlKey(e)) return *control;
    if (plainTyping) {
        if (auto ch = singleCharacter(e.key)) return pcTypedCharText(*ch);
        return {};
    }
    return ctrlLetter(e);
}
