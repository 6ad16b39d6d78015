// The party: the players join from their phones and play on them, the game
// on the chosen display as the TV. startParty puts the party in front of a
// display already started.
#pragma once

#include <memory>
#include <string>

#include "console/platform.h"

struct PartyRequest {
    std::string address;  // where to listen; empty for every address
    unsigned short port = 0;
};

// The display, with the party's server listening in front of it; nullptr,
// with the reason in problem, when the server cannot listen (the display is
// then given back as it was).
std::unique_ptr<Platform> startParty(std::unique_ptr<Platform> display, const PartyRequest& request,
                                     std::string& problem);
