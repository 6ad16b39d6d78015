// The phones' message forms, the name rule and the two rate limits.
#include "party/party_rules.h"

#include <algorithm>
#include <charconv>

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace {

constexpr int kNameWidth = 10;
constexpr std::size_t kTokenLength = 32;

// At most two digits pass, so the conversion cannot overflow, and the digit check comes first
// because from_chars would take a minus sign. With bounds 1 and 99, "07" gives 7, "100" fails on
// length and "0" on range, though value has by then been written.
bool whole(std::string_view digits, int least, int most, int& value) {
    if (digits.empty() || digits.size() > 2) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value >= least && value <= most;
}

bool hexToken(std::string_view t) {
    if (t.size() != kTokenLength) return false;
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Only the first space divides the message: "join F Anna" gives the verb "join" and the rest "F
// Anna", hence side 1 and text "Anna". "join Mario" is Bad because a blank must follow the side
// letter, and "go " is Bad because the bare verbs take no space.
PhoneMessage parsePhoneMessage(std::string_view m) {
    PhoneMessage out;
    if (m.size() > kMostMessageBytes) return out;
    const std::size_t space = m.find(' ');
    const std::string_view verb = m.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : m.substr(space + 1);
    const bool bare = space == std::string_view::npos;
    if (verb == "join" && !bare && rest.size() >= 1 && (rest[0] == 'M' || rest[0] == 'F') &&
        (rest.size() == 1 || rest[1] == ' ')) {
        out.verb = PhoneVerb::Join;
        out.side = rest[0] == 'M' ? 0 : 1;
        out.text = std::string(rest.size() > 2 ? rest.substr(2) : std::string_view{});
    } else if (verb == "back" && !bare && hexToken(rest)) {
        out.verb = PhoneVerb::Back;
        out.text = std::string(rest);
    } else if (verb == "key" && !bare && whole(rest, 1, 9, out.number)) {
        out.verb = PhoneVerb::Key;
    } else if (verb == "count" && !bare && whole(rest, 1, 99, out.number)) {
        out.verb = PhoneVerb::Count;
    } else if (bare && verb == "go") {
        out.verb = PhoneVerb::Go;
    } else if (bare && verb == "start") {
        out.verb = PhoneVerb::Start;
    } else if (bare && verb == "end") {
        out.verb = PhoneVerb::End;
    } else if (bare && verb == "ping") {
        out.verb = PhoneVerb::Ping;
    }
    // A refused number may already stand in out.number: "key 42" leaves 42 there. The reset gives
    // every Bad message the same default fields.
    if (out.verb == PhoneVerb::Bad) out = PhoneMessage{};
    return out;
}

// name is written only on success, so a refused text leaves the caller's value alone. The cut to
// ten comes before the trimming: "Massimiliano" has twelve letters and becomes "SSIMILIANO", while
// a text of blanks gives an empty name and still returns true.
bool phoneName(std::string_view utf8, Text& name) {
    Text typed;
    for (std::size_t i = 0; i < utf8.size();) {
        const long ch = decodeUtf8(utf8, i);
        if (ch < 0) return false;
        const int code = cp437FromUnicode(static_cast<char32_t>(ch));
        if (code < 32 || code == 127 || code == 255) return false;
        typed += static_cast<char>(code);
    }
    // The field keeps the last ten codes typed, upper-cased; the stored name
    // is the field without its blanks at either end.
    name = trimRight(trimLeft(rightPart(upperCase(typed), kNameWidth)));
    return true;
}

Text defaultPlayerName(int side, int seat) {
    return (side == 0 ? Text("UOMO n.") : Text("DONNA n.")) + numberText(seat + 1);
}

std::string utf8FromCp437(const Text& text) {
    std::string out;
    // The unsigned type keeps codes from 128 up from turning negative before the glyph lookup.
    for (unsigned char c : text) out += encodeUtf8(cp437Glyph(c));
    return out;
}

std::string jsonString(std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            // Controls must be escaped; markup characters are escaped too, so
            // no text can end a script or open a tag wherever it lands.
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The bucket starts full and a refusal costs nothing. At rate 50, the fifty-first message at one
// instant is refused, and 0.1 seconds later five more may pass. A time that does not advance adds
// no tokens.
bool MessageRate::allow(double now) {
    if (last_ >= 0 && now > last_) tokens_ = std::min(rate_, tokens_ + (now - last_) * rate_);
    if (last_ < 0 || now > last_) last_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

// Relies on times being recorded in rising order, oldest in front. A try exactly 60 seconds old no
// longer counts.
void WrongCodes::forgetOld(std::deque<double>& times, double now) {
    while (!times.empty() && now - times.front() >= 60) times.pop_front();
}

// Asking records nothing; the caller reports a wrong code through record(). An entry whose tries
// have all expired is erased here, so it stops taking up room in the table.
bool WrongCodes::mayTry(const std::string& address, double now) {
    auto it = tries_.find(address);
    if (it == tries_.end()) return true;
    forgetOld(it->second, now);
    if (it->second.empty()) {
        tries_.erase(it);
        return true;
    }
    return it->second.size() < static_cast<std::size_t>(kMostWrongCodesPerMinute);
}

void WrongCodes::record(const std::string& address, double now) {
    if (!tries_.count(address) && tries_.size() >= kAddresses) {
        // Forget the address whose last try is oldest.
        auto oldest = tries_.begin();
        // An entry with no tries left is preferred over one that still has some; otherwise the
        // smallest last time wins.
        for (auto it = tries_.begin(); it != tries_.end(); ++it)
            if (it->second.empty() || (!oldest->second.empty() && it->second.back() < oldest->second.back())) oldest = it;
        tries_.erase(oldest);
    }
    auto& times = tries_[address];
    forgetOld(times, now);
    if (times.size() < static_cast<std::size_t>(kMostWrongCodesPerMinute)) times.push_back(now);
    else {
        // The deque never grows past the limit: the newest try replaces the oldest, which also
        // prolongs the block.
        times.pop_front();
        times.push_back(now);
    }
}
