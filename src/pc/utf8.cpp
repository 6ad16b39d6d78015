// UTF-8's sequences: a lead byte that tells the length (0xxxxxxx, 110xxxxx,
// 1110xxxx, 11110xxx) and continuation bytes 10xxxxxx of six bits each.
#include "pc/utf8.h"

// Needs i < text.size(), since the lead byte is read unchecked. Each call moves i by at least one
// byte, so a loop over malformed text still ends.
long decodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // Each shift leaves just the lead's marker bits: 0xE2 >> 4 is 14, so two bytes follow. A stray
    // continuation byte matches no marker and gives -1.
    int more = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (more < 0) return -1;
    long c = more == 1 ? (lead & 0x1F) : more == 2 ? (lead & 0x0F) : (lead & 0x07);
    // j reads ahead while i stays just past the lead, so after a failure the next call starts at
    // the byte that broke the sequence.
    std::size_t j = i;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) >> 6) != 2) return -1;
        c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    const long least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;  // overlong, or no character
    i = j;
    return c;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
