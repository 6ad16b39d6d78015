// The keyboard buffer: 15 keys wait, oldest first; further keys are dropped,
// but never ESC, the only way out of the results show: behind a full buffer
// it takes the newest waiting key's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc_key_buffer.h"

namespace {

const std::string kEsc = "\x1b";
// An extended key is two bytes, a zero and then the scan code. The braces build it from
// characters, since the literal "\0H" would end at its zero and give an empty string.
const std::string kUp = std::string{'\0', 'H'};

// Pops until the buffer reports nothing left, so the result is in reading order and the buffer is
// used up.
std::vector<std::string> drain(PcKeyBuffer& buffer) {
    std::vector<std::string> keys;
    std::string key;
    while (buffer.pop(key)) keys.push_back(key);
    return keys;
}

// "a" to "o": the fifteen keys of a full buffer.
std::vector<std::string> letters(int count) {
    std::vector<std::string> keys;
    // Counting on from 'a', 16 ends at "p" and 26 at "z"; a larger count would leave the alphabet.
    for (int i = 0; i < count; ++i) keys.push_back(std::string(1, static_cast<char>('a' + i)));
    return keys;
}

TEST(KeyBuffer, KeepsFifteenKeysAndLetsEscapeInBehindThem) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        std::vector<std::string> waiting;
    };
    // Fourteen letters, "a" to "n", then ESC: "o" has given way, so the total is still fifteen. A
    // second ESC replaces the first, which leaves this same list.
    std::vector<std::string> fifteenThenEsc = letters(14);
    fifteenThenEsc.push_back(kEsc);
    const Case cases[] = {
        {"a sixteenth key is dropped", letters(16), letters(15)},
        {"an extended key is dropped as well", [] { auto k = letters(15); k.push_back(kUp); return k; }(), letters(15)},
        {"ESC behind fifteen keys replaces the newest",
         [] { auto k = letters(15); k.push_back(kEsc); return k; }(), fifteenThenEsc},
        {"ESC after a long burst still gets in",
         [] { auto k = letters(26); k.push_back(kEsc); return k; }(), fifteenThenEsc},
        {"keys after that ESC are dropped, it stays",
         [] { auto k = letters(15); k.push_back(kEsc); k.push_back("z"); k.push_back(kUp); return k; }(),
         fifteenThenEsc},
        {"a second ESC takes the first one's place",
         [] { auto k = letters(15); k.push_back(kEsc); k.push_back(kEsc); return k; }(), fifteenThenEsc},
        {"ESC with room joins the queue like any key",
         [] { auto k = letters(3); k.push_back(kEsc); return k; }(),
         std::vector<std::string>{"a", "b", "c", kEsc}},
        {"an empty key text is no key", std::vector<std::string>{"a", "", "b"},
         std::vector<std::string>{"a", "b"}},
    };
    for (const Case& c : cases) {
        // A new buffer for each case, so a failed one leaves no keys to the next.
        PcKeyBuffer buffer;
        for (const std::string& key : c.typed) buffer.push(key);
        EXPECT_EQ(drain(buffer), c.waiting) << c.what;
    }
}

TEST(KeyBuffer, AReadMakesRoomForTheNextKey) {
    PcKeyBuffer buffer;
    for (const std::string& key : letters(15)) buffer.push(key);
    std::string key;
    ASSERT_TRUE(buffer.pop(key));
    EXPECT_EQ(key, "a");
    buffer.push("z");
    buffer.push(kEsc);  // full again: the newest, z, gives way
    // With "a" read, "b" to "o" are fourteen keys; "z" made fifteen and ESC took its place, so "z"
    // must not appear.
    std::vector<std::string> want = letters(15);
    want.erase(want.begin());
    want.push_back(kEsc);
    EXPECT_EQ(drain(buffer), want);
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
