// The party in a build without Boost or libqrencode: it says so.
#include "party/party.h"
#include "party/party_complaints.h"

std::unique_ptr<Display> startParty(const PartyRequest&,
                                     std::unique_ptr<Display> (*)(const DisplayRequest&, Complaint&),
                                     const DisplayRequest&, Complaint& refusal) {
    refusal = {&kPartyNotBuilt, {}};
    return nullptr;
}
