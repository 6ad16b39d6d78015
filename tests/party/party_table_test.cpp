// The party's table: seats taken in join order with the game's name rules,
// the turn told by the game deciding which phone's messages make keys, one
// key per turn, and the keys the setup and the names are typed with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party/party_table.h"

namespace {

PhoneMessage msg(const std::string& text) { return parsePhoneMessage(text); }

std::vector<std::string> drain(std::deque<std::string>& keys) {
    std::vector<std::string> out(keys.begin(), keys.end());
    keys.clear();
    return out;
}

struct TableFixture : ::testing::Test {
    PartyTable table{"ABCDEF"};
    int join(const std::string& text) {
        const Reply r = table.handle(-1, msg(text));
        return r.refused ? -1 : r.seat;
    }
};

TEST_F(TableFixture, SeatsFollowTheNameRulesWithinASide) {
    struct Case {
        const char* message;
        const char* refusal;  // "" when seated
        const char* name;
    };
    const Case cases[] = {
        {"join M mario", "", "MARIO"},
        {"join M Mario", "Rifai!", ""},
        {"join F mario", "", "MARIO"},  // the other side may share it
        {"join M", "", "UOMO n. 2"},    // the second man's default name
        {"join M UOMO n. 2", "", "UOMO N. 2"},  // upper-cased: not the default
        {"join F x\x01", "Nel nome c'è un carattere che il gioco non ha.", ""},
        {"join F <i>", "", "<I>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Reply r = table.handle(-1, msg(c.message));
        EXPECT_EQ(r.why, c.refusal);
        if (!*c.refusal) {
            EXPECT_EQ(table.seats()[r.seat].name, c.name);
        }
    }
    EXPECT_EQ(table.seats().size(), 5u);
}

TEST_F(TableFixture, ATenthOfASideIsToldItIsFull) {
    for (int i = 0; i < 9; ++i) ASSERT_GE(join("join F d" + std::string(1, char('a' + i))), 0);
    EXPECT_EQ(table.handle(-1, msg("join F last")).why, "Le donne sono già nove.");
    EXPECT_GE(join("join M m"), 0);
}

TEST_F(TableFixture, TokensAreTheirSeatsOwnAndGiveItBack) {
    const int a = join("join M a"), b = join("join F b");
    const std::string ta = table.seats()[a].token, tb = table.seats()[b].token;
    EXPECT_EQ(ta.size(), 32u);
    EXPECT_NE(ta, tb);
    EXPECT_EQ(table.handle(-1, msg("back " + tb)).seat, b);
    std::string stolen = ta;
    stolen[0] = stolen[0] == '0' ? '1' : '0';
    const Reply r = table.handle(-1, msg("back " + stolen));
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.seat, -1);
}

TEST_F(TableFixture, NoSeatOnceTheGameStarted) {
    join("join M a");
    table.startPlaying();
    EXPECT_TRUE(table.handle(-1, msg("join F b")).refused);
    EXPECT_EQ(table.seats().size(), 1u);
}

TEST_F(TableFixture, OnlyTheFirstPhoneStartsAndEnds) {
    join("join M a");
    join("join F b");
    EXPECT_TRUE(table.handle(1, msg("start")).refused);
    EXPECT_FALSE(table.startAsked());
    EXPECT_FALSE(table.handle(0, msg("start")).refused);
    EXPECT_TRUE(table.startAsked());
    EXPECT_TRUE(table.handle(0, msg("end")).refused);  // not before the results
    table.told({.asked = Asked::Results, .side = 0, .seat = 0, .name = "A"});
    EXPECT_TRUE(table.handle(1, msg("end")).refused);
    EXPECT_FALSE(table.endAsked());
    EXPECT_FALSE(table.handle(0, msg("end")).refused);
    EXPECT_TRUE(table.endAsked());
}

// The setup and the names are typed as a player would: the counts of the
// phones that joined, the first phone's number as two digits and Enter, each
// phone's name in join order and Enter.
TEST_F(TableFixture, TheSetupAndTheNamesAreTypedFromTheSeats) {
    join("join M aldo");
    join("join F bea");
    join("join M cesare");
    table.startPlaying();
    table.told({.asked = Asked::Count, .side = 0});
    EXPECT_EQ(drain(table.typing), (std::vector<std::string>{"2"}));
    table.told({.asked = Asked::Count, .side = 1});
    EXPECT_EQ(drain(table.typing), (std::vector<std::string>{"1"}));
    table.told({.asked = Asked::Number, .least = 3, .most = 21, .preset = 10});
    EXPECT_TRUE(table.handle(1, msg("count 5")).refused);  // not the first phone
    EXPECT_TRUE(table.handle(0, msg("count 22")).refused);
    EXPECT_FALSE(table.handle(0, msg("count 5")).refused);
    EXPECT_TRUE(table.handle(0, msg("count 6")).refused);  // once
    EXPECT_EQ(drain(table.typing), (std::vector<std::string>{"0", "5", "\r"}));
    table.told({.asked = Asked::Name, .side = 0, .seat = 1});
    EXPECT_EQ(drain(table.typing), (std::vector<std::string>{"C", "E", "S", "A", "R", "E", "\r"}));
    // Refused (the keyboard took the name first): left to the keyboard.
    table.told({.asked = Asked::Name, .side = 0, .seat = 1});
    EXPECT_TRUE(table.typing.empty());
    table.told({.asked = Asked::Name, .side = 1, .seat = 0});
    EXPECT_EQ(drain(table.typing), (std::vector<std::string>{"B", "E", "A", "\r"}));
    table.told({.asked = Asked::Name, .side = 1, .seat = 1});  // no phone for it
    EXPECT_TRUE(table.typing.empty());
}

TEST_F(TableFixture, NobodyJoinedTypesNothing) {
    table.startPlaying();
    table.told({.asked = Asked::Count, .side = 0});
    table.told({.asked = Asked::Number, .least = 3, .most = 21, .preset = 10});
    table.told({.asked = Asked::Name, .side = 0, .seat = 0});
    EXPECT_TRUE(table.typing.empty());
    EXPECT_EQ(table.whose(), -1);
}

// Only the phone whose turn it is makes a key, one per turn told, and only
// a key the turn takes.
TEST_F(TableFixture, TapsCountOnlyInTurnAndOnce) {
    join("join M aldo");
    join("join F bea");
    table.startPlaying();
    const Turn option{.asked = Asked::Option, .side = 1, .seat = 0, .name = "BEA", .question = "Q?",
                      .options = {"Verde", "Rosso", "Blu", "Nero", ""}, .number = 1, .of = 3};
    table.told(option);
    EXPECT_EQ(table.whose(), 1);
    struct Case {
        int seat;
        const char* message;
        bool refused;
    };
    const Case cases[] = {
        {0, "key 1", true},   // not his turn
        {-1, "key 1", true},  // a watcher
        {1, "go", true},      // the turn wants an option
        {1, "key 5", true},   // an empty option
        {1, "key 6", true},   // no such option
        {1, "key 3", false},
        {1, "key 2", true},   // the turn's key came already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(table.handle(c.seat, msg(c.message)).refused, c.refused);
    }
    EXPECT_EQ(drain(table.taps), (std::vector<std::string>{"3"}));
    table.told({.asked = Asked::AnyKey, .side = 0, .seat = 0, .name = "ALDO"});
    EXPECT_TRUE(table.handle(1, msg("go")).refused);
    EXPECT_TRUE(table.handle(0, msg("key 1")).refused);
    EXPECT_FALSE(table.handle(0, msg("go")).refused);
    EXPECT_EQ(drain(table.taps), (std::vector<std::string>{" "}));
    // A name the game shows but no phone has: the keyboard's turn.
    table.told({.asked = Asked::AnyKey, .side = 0, .seat = 1, .name = "ZENO"});
    EXPECT_EQ(table.whose(), -1);
}

// What a phone is shown: the question and options only to the player whose
// turn it is, texts as JSON strings in UTF-8 with markup escaped.
TEST_F(TableFixture, TheViewShowsTheTurnOnlyToItsPlayer) {
    join("join M aldo");
    join("join F <b>");
    table.startPlaying();
    table.told({.asked = Asked::Option, .side = 0, .seat = 0, .name = "ALDO", .question = "Citt\x85?",
                .options = {"Roma", "", "", "", ""}, .number = 2, .of = 3});
    const std::string mine = table.view(0), theirs = table.view(1), watcher = table.view(-1);
    EXPECT_NE(mine.find("\"mine\":true"), std::string::npos);
    EXPECT_NE(mine.find("\"question\":\"Citt\xC3\xA0?\""), std::string::npos);
    EXPECT_NE(mine.find("\"options\":[\"Roma\",\"\",\"\",\"\",\"\"]"), std::string::npos);
    for (const std::string& other : {theirs, watcher}) {
        EXPECT_NE(other.find("\"mine\":false"), std::string::npos);
        EXPECT_EQ(other.find("Roma"), std::string::npos);
        EXPECT_NE(other.find("\"who\":\"ALDO\""), std::string::npos);
    }
    EXPECT_NE(theirs.find("\\u003cB\\u003e"), std::string::npos);
    EXPECT_EQ(theirs.find("<B>"), std::string::npos);
    table.handle(0, msg("key 1"));
    EXPECT_NE(table.view(0).find("\"mine\":false"), std::string::npos);  // the key came
}

TEST(JoinCodes, AreSixLettersAndDigitsDrawnAfresh) {
    const std::string a = drawJoinCode(), b = drawJoinCode(), c = drawJoinCode();
    EXPECT_EQ(a.size(), 6u);
    for (char ch : a) EXPECT_NE(std::string("ACDEFHJKMNPRTUVWXY3479").find(ch), std::string::npos) << ch;
    EXPECT_FALSE(a == b && b == c);
}

}  // namespace
