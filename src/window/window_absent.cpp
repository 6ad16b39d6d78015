// A build without SDL2: the window display is named but not there.
#include "window/window.h"

bool windowBuilt() { return false; }

bool windowAtHand() { return false; }

std::unique_ptr<Platform> startWindow(const DisplayRequest&, std::string& problem) {
    problem = "this build has no window display (it was built without SDL2)";
    return nullptr;
}
