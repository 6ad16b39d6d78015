// A build for another system: the Windows console display is named but not there.
#include "wincon/wincon.h"

bool winconBuilt() { return false; }

bool winconAtHand() { return false; }

std::unique_ptr<Platform> startWincon(const DisplayRequest&, std::string& problem) {
    problem = "this build has no Windows console display (it is not a Windows build)";
    return nullptr;
}
