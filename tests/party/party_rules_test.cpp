// The rules a phone's messages pass: the message forms, the name rule (the
// game's own: upper case a to z, the last ten codes, no blank at either end),
// the texts sent to the phones, and the two rate limits.
#include <gtest/gtest.h>

#include <string>

#include "party/party_rules.h"

namespace {

struct MessageCase {
    const char* text;
    PhoneVerb verb;
    int side;
    int number;
    const char* arg;
};

const MessageCase kMessages[] = {
    {"join M mario", PhoneVerb::Join, 0, 0, "mario"},
    {"join F Anna Maria", PhoneVerb::Join, 1, 0, "Anna Maria"},
    {"join M", PhoneVerb::Join, 0, 0, ""},
    {"join M ", PhoneVerb::Join, 0, 0, ""},
    {"join X mario", PhoneVerb::Bad, -1, 0, ""},
    {"join Mmario", PhoneVerb::Bad, -1, 0, ""},
    {"join", PhoneVerb::Bad, -1, 0, ""},
    {"back 0123456789abcdef0123456789abcdef", PhoneVerb::Back, -1, 0, "0123456789abcdef0123456789abcdef"},
    {"back 0123456789ABCDEF0123456789ABCDEF", PhoneVerb::Bad, -1, 0, ""},
    {"back 0123456789abcdef0123456789abcde", PhoneVerb::Bad, -1, 0, ""},
    {"back 0123456789abcdef0123456789abcdef0", PhoneVerb::Bad, -1, 0, ""},
    {"key 1", PhoneVerb::Key, -1, 1, ""},
    {"key 9", PhoneVerb::Key, -1, 9, ""},
    {"key 0", PhoneVerb::Bad, -1, 0, ""},
    {"key 10", PhoneVerb::Bad, -1, 0, ""},
    {"key -1", PhoneVerb::Bad, -1, 0, ""},
    {"key 1 ", PhoneVerb::Bad, -1, 0, ""},
    {"key", PhoneVerb::Bad, -1, 0, ""},
    {"count 3", PhoneVerb::Count, -1, 3, ""},
    {"count 21", PhoneVerb::Count, -1, 21, ""},
    {"count 99", PhoneVerb::Count, -1, 99, ""},
    {"count 100", PhoneVerb::Bad, -1, 0, ""},
    {"count 0", PhoneVerb::Bad, -1, 0, ""},
    {"count +3", PhoneVerb::Bad, -1, 0, ""},
    {"go", PhoneVerb::Go, -1, 0, ""},
    {"go ", PhoneVerb::Bad, -1, 0, ""},
    {"start", PhoneVerb::Start, -1, 0, ""},
    {"end", PhoneVerb::End, -1, 0, ""},
    {"ping", PhoneVerb::Ping, -1, 0, ""},
    {"PING", PhoneVerb::Bad, -1, 0, ""},
    {"", PhoneVerb::Bad, -1, 0, ""},
    {" go", PhoneVerb::Bad, -1, 0, ""},
    {"<script>", PhoneVerb::Bad, -1, 0, ""},
};

TEST(PhoneMessages, ReadEveryFormOfTheTable) {
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.text);
        const PhoneMessage m = parsePhoneMessage(c.text);
        EXPECT_EQ(m.verb, c.verb);
        EXPECT_EQ(m.side, c.side);
        EXPECT_EQ(m.number, c.number);
        EXPECT_EQ(m.text, c.arg);
    }
}

TEST(PhoneMessages, AMessageOverOneKilobyteIsBad) {
    const std::string name(1024 - 7, 'a');
    EXPECT_EQ(parsePhoneMessage("join M " + name).verb, PhoneVerb::Join);
    EXPECT_EQ(parsePhoneMessage("join M " + name + "a").verb, PhoneVerb::Bad);
}

struct NameCase {
    const char* utf8;
    bool ok;
    const char* name;  // code page 437
};

const NameCase kNames[] = {
    {"mario", true, "MARIO"},
    {"De Luca", true, "DE LUCA"},
    {"  anna  ", true, "ANNA"},
    {"abcdefghijkl", true, "CDEFGHIJKL"},  // the last ten
    {"abcdefghi   x", true, "DEFGHI   X"},  // the field keeps ten, inner blanks kept
    {"", true, ""},
    {"     ", true, ""},
    {"Jos\xC3\xA9", true, "JOS\x82"},     // é is code 130 and stays as typed
    {"\xC3\xA0ngelo", true, "\x85NGELO"},  // à is 133
    {"<b>x</b>", true, "<B>X</B>"},
    {"a\tb", false, ""},          // a control
    {"a\x7F", false, ""},
    {"\xE2\x82\xAC", false, ""},  // the euro: not in the set
    {"\xC3", false, ""},          // cut short
    {"\xC0\xAF", false, ""},      // overlong
    {"\xED\xA0\x80", false, ""},  // a surrogate
    {"\xF0\x9F\x98\x80", false, ""},
    {"\xC2\xA0", false, ""},      // the no-break space, code 255
};

TEST(PhoneNames, FollowTheGamesRule) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.utf8);
        Text name = "unchanged";
        EXPECT_EQ(phoneName(c.utf8, name), c.ok);
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST(PhoneNames, DefaultNamesAreTheGames) {
    EXPECT_EQ(defaultPlayerName(0, 0), "UOMO n. 1");
    EXPECT_EQ(defaultPlayerName(1, 2), "DONNA n. 3");
}

TEST(PhoneTexts, TheGamesCodesBecomeUtf8AndJsonEscapesMarkup) {
    EXPECT_EQ(utf8FromCp437("A\x03" "\x82\x97"), "A\xE2\x99\xA5\xC3\xA9\xC3\xB9");  // A heart é ù
    EXPECT_EQ(jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(jsonString("<img src=x>&"), "\"\\u003cimg src=x\\u003e\\u0026\"");
    EXPECT_EQ(jsonString(std::string("\n\x01", 2)), "\"\\u000a\\u0001\"");
}

TEST(MessageRates, FiftyAtOnceThenFiftyASecond) {
    MessageRate rate;
    int allowed = 0;
    for (int i = 0; i < 200; ++i) allowed += rate.allow(100.0);
    EXPECT_EQ(allowed, 50);
    EXPECT_FALSE(rate.allow(100.01));  // half a message's worth came back
    EXPECT_TRUE(rate.allow(100.03));   // one and a half
    allowed = 0;
    for (int i = 0; i < 200; ++i) allowed += rate.allow(101.03 + i * 0.001);  // 200 in 0.2 s after a full second
    EXPECT_GE(allowed, 50);
    EXPECT_LE(allowed, 61);
}

TEST(WrongCodesLimit, FiveAMinutePerAddress) {
    WrongCodes wrong;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(wrong.mayTry("10.0.0.5", 10 + i));
        wrong.record("10.0.0.5", 10 + i);
    }
    EXPECT_FALSE(wrong.mayTry("10.0.0.5", 15));
    EXPECT_TRUE(wrong.mayTry("10.0.0.6", 15));  // another address
    EXPECT_FALSE(wrong.mayTry("10.0.0.5", 69.9));
    EXPECT_TRUE(wrong.mayTry("10.0.0.5", 70.0));  // the first try is a minute old
}

TEST(WrongCodesLimit, AFloodOfAddressesKeepsTheTableBounded) {
    WrongCodes wrong;
    for (int i = 0; i < 10000; ++i) {
        std::string address = "a";
        address += std::to_string(i);
        wrong.record(address, i * 0.001);
    }
    EXPECT_LE(wrong.addresses(), WrongCodes::kAddresses);
    // The latest addresses are the ones remembered.
    for (int i = 0; i < 4; ++i) wrong.record("a9999", 10);
    EXPECT_FALSE(wrong.mayTry("a9999", 10));
}

}  // namespace
