// A build for another system: the Windows window display is named but not there.
#include "wingdi/wingdi.h"

bool wingdiBuilt() { return false; }

bool wingdiAtHand() { return false; }

std::unique_ptr<Platform> startWingdi(const DisplayRequest&, std::string& problem) {
    problem = "this build has no Windows window display (it is not a Windows build)";
    return nullptr;
}
