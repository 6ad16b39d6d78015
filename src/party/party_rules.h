// The rules every message from a phone passes before it touches the game:
// what a message may say, what a name may hold, and how often a phone and an
// address may speak. Pure: no network, no clock of its own (callers pass the
// time in seconds), so each rule is a table test.
//
// Invariants: a message that is not exactly one of the forms below is Bad;
// a name holds only printable code page 437 codes (32 to 126, 128 to 254),
// upper-cased from a to z, at most its last ten codes kept, no blank at
// either end, as the game's own name entry would store it from those keys.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "console/text.h"

// Longest message a phone may send, in bytes.
inline constexpr std::size_t kMostMessageBytes = 1024;
// Messages a phone may send in a second, and wrong codes an address may try
// in a minute.
inline constexpr int kMostMessagesPerSecond = 50;
inline constexpr int kMostWrongCodesPerMinute = 5;

enum class PhoneVerb {
    Bad,
    Join,   // "join M NAME" or "join F NAME" (NAME may be empty: the default name)
    Back,   // "back TOKEN": the seat this token was given
    Key,    // "key N", N 1 to 9: an option's key
    Go,     // "go": any key, for an opening or an announcement
    Count,  // "count N", N 1 to 99: the number of questions
    Start,  // "start": the first phone's "Iniziamo"
    End,    // "end": the first phone's "Fine"
    Ping,   // "ping": keeps a quiet phone's connection open
};

struct PhoneMessage {
    PhoneVerb verb = PhoneVerb::Bad;
    int side = -1;     // Join: 0 man, 1 woman
    int number = 0;    // Key, Count
    std::string text;  // Join: the name as sent (UTF-8); Back: the token
};

PhoneMessage parsePhoneMessage(std::string_view message);

// The name the game stores when these characters are typed and Enter
// pressed, in code page 437; false when the text is not well-formed UTF-8 or
// holds a character that is no printable code page 437 code. An empty result
// means the player typed nothing: the game then gives the default name.
bool phoneName(std::string_view utf8, Text& name);
// "UOMO n. 1", "DONNA n. 3": the name of the player in the seat who typed nothing.
Text defaultPlayerName(int side, int seat);

// Code page 437 text as UTF-8, for the phones.
std::string utf8FromCp437(const Text& text);
// A JSON string literal of the UTF-8 text: quotes and controls escaped.
std::string jsonString(std::string_view utf8);

// At most `rate` messages a second, with a burst of as many: a bucket that
// refills continuously.
class MessageRate {
public:
    explicit MessageRate(int rate = kMostMessagesPerSecond) : rate_(rate), tokens_(rate) {}
    bool allow(double now);

private:
    double rate_;
    double tokens_;
    double last_ = -1;
};

// Wrong codes by address over the last minute. The table keeps at most
// kAddresses addresses, forgetting the one heard from longest ago first, so
// a flood of addresses cannot grow it.
class WrongCodes {
public:
    static constexpr std::size_t kAddresses = 4096;
    // Whether the address may try a code now.
    bool mayTry(const std::string& address, double now);
    void record(const std::string& address, double now);
    std::size_t addresses() const { return tries_.size(); }

private:
    void forgetOld(std::deque<double>& times, double now);
    std::map<std::string, std::deque<double>> tries_;
};
