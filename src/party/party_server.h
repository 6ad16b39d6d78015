// The party's web server: the phone page and each phone's WebSocket, on a
// thread of its own. The game never waits on it: the game's thread only
// locks the shared table for a moment and asks for the phones to be told.
//
// Invariants: only the files of the page table are served, by exact name;
// a WebSocket needs the current join code, an Origin that is this server's
// own address and a free place (at most kMostPhones); an address that sent
// five wrong codes in a minute is refused until the minute has passed. A
// request's headers must come within 10 s, a WebSocket that says nothing for
// 2 minutes is closed, a message is at most 1 KB and a phone sends at most
// 50 a second. Every refusal goes to the one connection that earned it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "party/party_table.h"
#include "start/start.h"

inline constexpr int kMostPhones = 32;
// Connections of any kind at once, and from one address; more are closed as
// they come, so that one machine holding connections open cannot keep the
// others' phones out.
inline constexpr int kMostConnections = 96;
inline constexpr int kMostConnectionsPerAddress = 40;

// The table and its lock, shared by the game's thread and the server's.
struct PartyShared {
    explicit PartyShared(std::string code) : table(std::move(code)) {}
    std::mutex mutex;
    PartyTable table;
};

class PartyServer {
public:
    explicit PartyServer(PartyShared& shared);
    ~PartyServer();
    // Binds and listens; false, with the refusal (party_complaints.h), when
    // it cannot.
    bool listen(const std::string& address, unsigned short port, Complaint& refusal);
    // The port listened on (the one asked for, or the one given for 0).
    unsigned short port() const;
    // Whether the server listens on every address.
    bool everyAddress() const;
    // Starts the server's thread.
    void start();
    // Something the phones see changed; returns at once.
    void changed();
    // Tells every phone the game is over, closes their connections (waiting
    // at most about a second for them) and stops the thread.
    void stop();
    // Phones connected now.
    int phones() const;

    struct Inside;

private:
    std::unique_ptr<Inside> inside_;
};
