// Keyboard bytes to PC key texts.
#include "pc/key_bytes.h"

#include "pc/pc_keys.h"
#include "pc/utf8.h"

namespace {

// Walks a run of keyboard bytes from left to right and collects the key texts they stand for.
// Bytes outside an escape sequence go through keyTextForChar, a character right behind an ESC goes
// through keyTextForAlt, and add() drops the empty texts of keys that have none.
void add(std::vector<std::string>& keys, std::string text) {
    if (!text.empty()) keys.push_back(std::move(text));
}

}  // namespace

std::string keyTextForChar(char32_t ch, int eraseChar) {
    // Tested before the control codes, so that an erase character below 32 becomes Backspace;
    // eraseChar > 0 keeps -1 and 0 from matching.
    if (ch == 8 || ch == 127 || (eraseChar > 0 && ch == static_cast<char32_t>(eraseChar))) return pcControlText(8);
    if (ch == 0) return std::string{'\0', '\3'};  // Ctrl+@, Ctrl+space
    if (ch < 32) return pcControlText(static_cast<int>(ch));  // Enter 13, Tab 9, ESC 27, Ctrl+letter 1..26
    return pcTypedCharText(ch);
}

std::string keyTextForAlt(char32_t ch) { return pcAltText(ch); }

std::vector<std::string> keyTextsForBytes(std::string_view bytes, bool keyFollows, int eraseChar) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\x1b') {
            // The loop ends only because decodeUtf8 moves i on, also past bytes it refuses.
            long c = decodeUtf8(bytes, i);
            if (c >= 0) add(keys, keyTextForChar(static_cast<char32_t>(c), eraseChar));
            continue;
        }
        ++i;
        if (i == bytes.size()) {
            if (!keyFollows) add(keys, pcControlText(27));
            break;
        }
        const char next = bytes[i];
        if (next == '\x1b') {  // the first ESC alone; the second starts again
            add(keys, pcControlText(27));
            continue;
        }
        if (next == '[' || next == 'O') {
            ++i;
            if (i == bytes.size()) {
                // Nothing followed, so this was Alt with the key itself: ESC [ gives a zero byte
                // and 26.
                if (!keyFollows) add(keys, keyTextForAlt(static_cast<char32_t>(next)));
                break;
            }
            if (next == 'O') {  // SS3 and its one character
                decodeUtf8(bytes, i);
                continue;
            }
            // A control sequence: parameters and intermediates up to its final byte.
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
            // Steps over the final byte, which would otherwise be read as a typed letter.
            if (i < bytes.size()) ++i;
            continue;
        }
        long c = decodeUtf8(bytes, i);
        if (c >= 0) add(keys, keyTextForAlt(static_cast<char32_t>(c)));
    }
    return keys;
}
