// The party: the players join from their phones and play on them, the game
// on the chosen display as the TV. startParty listens for the phones, then
// starts the display and puts the party in front of it.
#pragma once

#include <memory>
#include <string>

#include "console/display.h"
#include "start/start.h"

struct PartyRequest {
    std::string address;  // where to listen; empty for every address
    unsigned short port = 0;
};

// The display that startDisplay starts, with the party's server listening
// in front of it; nullptr, with the refusal (party/party_complaints.h, or
// the display's own), when the server cannot listen (the display is then
// never started) or the display cannot start.
std::unique_ptr<Display> startParty(const PartyRequest& request,
                                     std::unique_ptr<Display> (*startDisplay)(const DisplayRequest&, Complaint&),
                                     const DisplayRequest& display, Complaint& refusal);
