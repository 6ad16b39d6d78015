// The party in a build without Boost or libqrencode: it says so.
#include "party/party.h"

std::unique_ptr<Platform> startParty(const PartyRequest&,
                                     std::unique_ptr<Platform> (*)(const DisplayRequest&, std::string&),
                                     const DisplayRequest&, std::string& problem) {
    problem = "this build has no party for phones (it was built without Boost or libqrencode)";
    return nullptr;
}
