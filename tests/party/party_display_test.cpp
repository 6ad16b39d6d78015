// The party's display wrapper over a stand-in display: the phones' keys and
// the keyboard's share one buffer of 15 keys (ESC kept), keys a phone types
// go in one per wait, the game's turns reach the table, the first phone's
// "Fine" ends the game as the display's own end request would, and the
// joining screen ends on a computer key without passing it to the game.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "party/party_display.h"

namespace {

// Keys typed on the computer, handed over as the display's own.
class StandIn : public Display {
public:
    std::deque<std::string> keys;
    int presents = 0, waits = 0;
    bool closed = false;
    void open() override {}
    void close() override { closed = true; }
    void present(const Grid&, int) override { ++presents; }
    void wait(Waiting, int) override { ++waits; }
    bool readKey(std::string& key) override {
        if (keys.empty()) return false;
        key = keys.front();
        keys.pop_front();
        return true;
    }
    long centisecondsSinceMidnight() override { return 0; }
    void beep() override {}
    int pendingSignal() override { return 0; }
};

struct Wrapper : ::testing::Test {
    StandIn* display = nullptr;
    PartyShared* shared = nullptr;
    std::unique_ptr<PartyDisplay> party;
    Wrapper() {
        auto d = std::make_unique<StandIn>();
        display = d.get();
        auto s = std::make_unique<PartyShared>("ABCDEF");
        shared = s.get();
        auto server = std::make_unique<PartyServer>(*s);
        party = std::make_unique<PartyDisplay>(std::move(d), std::move(s), std::move(server), "http://x/#ABCDEF");
    }
    // A phone takes a seat and starts the game from the joining screen.
    void seatAndOpen() {
        shared->table.handle(-1, parsePhoneMessage("join M aldo"));
        shared->table.handle(0, parsePhoneMessage("start"));
        party->open();
    }
    std::string read() {
        std::string key;
        return party->readKey(key) ? key : "(none)";
    }
};

TEST_F(Wrapper, PhoneAndKeyboardKeysShareFifteenPlaces) {
    for (int i = 0; i < 10; ++i) display->keys.push_back("k");
    for (int i = 0; i < 10; ++i) shared->table.taps.push_back("p");
    shared->table.taps.push_back("\x1b");
    int waiting = 0;
    for (std::string key; party->readKey(key);) {
        ++waiting;
        if (waiting == 15) {
            EXPECT_EQ(key, "\x1b");  // ESC took the newest place
        }
    }
    EXPECT_EQ(waiting, 15);
}

TEST_F(Wrapper, TypedKeysGoInOnePerWaitAndTheKeyboardStillWorks) {
    seatAndOpen();
    shared->table.typing = {"A", "B", "\r"};
    party->wait(Waiting::ForKey, -1);
    EXPECT_EQ(read(), "A");
    EXPECT_EQ(read(), "(none)");  // the next waits for the next wait
    display->keys.push_back("z");
    party->wait(Waiting::ForKey, -1);
    EXPECT_EQ(read(), "z");  // the keyboard's key first: the buffer was not empty
    party->wait(Waiting::ForKey, -1);
    EXPECT_EQ(read(), "B");
    party->wait(Waiting::ForKey, -1);
    EXPECT_EQ(read(), "\r");
}

TEST_F(Wrapper, TurnsReachTheTableAndFineEndsTheGame) {
    seatAndOpen();
    party->tell({.asked = Asked::Results, .side = 0, .seat = 0, .name = "ALDO", .lines = {"line"}});
    EXPECT_EQ(shared->table.seats()[0].lines, std::vector<Text>{"line"});
    EXPECT_FALSE(party->endRequested());
    shared->table.handle(0, parsePhoneMessage("end"));
    party->wait(Waiting::ForKey, -1);  // returns: the game must look
    EXPECT_TRUE(party->endRequested());
}

TEST_F(Wrapper, TheJoiningScreenEndsOnAComputerKeyAndKeepsItFromTheGame) {
    display->keys = {"2", "x"};
    party->open();
    EXPECT_GE(display->presents, 1);
    EXPECT_EQ(shared->table.phase(), PartyPhase::Playing);
    EXPECT_EQ(read(), "(none)");
    party->close();
    EXPECT_TRUE(display->closed);
    EXPECT_EQ(shared->table.phase(), PartyPhase::Over);
}

// Nobody joined: the display waits for a key as it always does, the
// party's typed keys never come.
TEST_F(Wrapper, WithNoPhoneTheDisplayWaitsAsAlways) {
    display->keys = {"x"};
    party->open();
    const int before = display->waits;
    shared->table.typing = {"A"};
    party->wait(Waiting::ForKey, -1);
    EXPECT_EQ(display->waits, before + 1);
    EXPECT_EQ(read(), "(none)");
}

TEST_F(Wrapper, TheJoiningScreenEndsOnTheFirstPhonesStart) {
    shared->table.handle(-1, parsePhoneMessage("join F bea"));
    shared->table.handle(0, parsePhoneMessage("start"));
    party->open();
    EXPECT_EQ(shared->table.phase(), PartyPhase::Playing);
}

}  // namespace
