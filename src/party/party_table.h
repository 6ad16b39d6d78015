// The party at the table: the seats taken from the phones in join order,
// what the game waits for now, and the keys the phones' messages make. Pure
// and single-threaded: its owner locks it (the server's thread and the
// game's both reach it).
//
// Invariants: at most nine seats a side; names differ within a side; every
// seat has its own random token. Only the seat whose turn it is makes keys,
// and at most one key per turn told, so taps out of turn or twice over
// change nothing. The game's own keyboard is never blocked: the table only
// adds keys. Joining is open only while the joining screen shows.
#pragma once

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "console/turn.h"
#include "party/party_rules.h"

inline constexpr int kMostSeatsPerSide = 9;

struct Seat {
    int side = 0;
    Text name;            // as the game stores it (code page 437)
    std::string token;    // 32 hexadecimal digits
    std::vector<Text> lines;  // the results, once shown
};

enum class PartyPhase { Joining, Playing, Over };

// What a phone's message did, for the answer to that phone alone.
struct Reply {
    bool refused = false;
    std::string why;    // Italian, for the phone
    int seat = -1;      // Join, Back: the seat now the phone's
};

class PartyTable {
public:
    explicit PartyTable(std::string code);

    const std::string& code() const { return code_; }
    PartyPhase phase() const { return phase_; }
    const std::vector<Seat>& seats() const { return seats_; }
    const Turn& turn() const { return turn_; }
    // The seat whose turn it is, or -1.
    int whose() const { return whose_; }
    // Bumped by every change a phone should see.
    long version() const { return version_; }
    bool startAsked() const { return startAsked_; }
    bool endAsked() const { return endAsked_; }

    // A message from a phone that holds the seat (-1: none yet).
    Reply handle(int seat, const PhoneMessage& message);
    // The joining screen is over: no more seats.
    void startPlaying();
    // The game told what it waits for next.
    void told(const Turn& turn);

    // Keys for the game's buffer, as taps come; and keys to type one at a
    // time, each once the game waits again with nothing in its buffer.
    std::deque<std::string> taps, typing;

    // The phone's view of the game, as one JSON message.
    std::string view(int seat) const;

private:
    int seatOf(int side, const Text& name) const;
    int nthOfSide(int side, int n) const;
    std::string newToken();

    std::string code_;
    std::random_device random_;
    std::vector<Seat> seats_;
    PartyPhase phase_ = PartyPhase::Joining;
    Turn turn_;
    int whose_ = -1;
    bool taken_ = false;      // the turn's one key came
    int namedSide_ = -1, namedSeat_ = -1;  // the name last typed for the game
    long version_ = 0;
    long turns_ = 0;  // turns told so far: a turn's number, for the phones
    bool startAsked_ = false, endAsked_ = false;
};

// A short code for the join link, drawn afresh: six letters and digits that
// are hard to mistake for one another.
std::string drawJoinCode();
