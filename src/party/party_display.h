// The party in front of a display: forwards everything to the display (the
// TV), shows the joining screen when the display opens, and adds the phones'
// keys to the keyboard's.
//
// Invariants: the phones' keys and the keyboard's wait in one buffer of at
// most 15 keys (pc/pc_key_buffer.h), so the phones obey the PC's rule; keys
// a phone's message types one after another (a name, a number) go in one at
// a time, each once the game waits with nothing in the buffer, as a player
// types them. The keyboard works at every moment. The game's thread never
// waits on the network: it only locks the table for a moment.
#pragma once

#include <memory>

#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "party/party_server.h"

class PartyDisplay : public Display {
public:
    PartyDisplay(std::unique_ptr<Display> display, std::unique_ptr<PartyShared> shared,
                  std::unique_ptr<PartyServer> server, std::string link);
    ~PartyDisplay() override;

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override { display_->present(grid, scrolledRows); }
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override { return display_->centisecondsSinceMidnight(); }
    void beep() override { display_->beep(); }
    int pendingSignal() override { return display_->pendingSignal(); }
    bool endRequested() override;
    void tell(const Turn& turn) override;

private:
    void showJoiningScreen();
    // Moves the display's keys and the phones' taps into the buffer.
    void collect();

    std::unique_ptr<Display> display_;
    std::unique_ptr<PartyShared> shared_;
    std::unique_ptr<PartyServer> server_;
    std::string link_;
    PcKeyBuffer keys_;
    bool closed_ = false;
    bool phones_ = false;  // a phone took a seat: its keys may come at any wait
    bool endAsked_ = false;
};
