// A build without ncursesw: the terminal display is named but not there.
#include "terminal/terminal.h"

bool terminalBuilt() { return false; }

bool terminalAtHand() { return false; }

std::unique_ptr<Platform> startTerminal(const DisplayRequest&, std::string& problem) {
    problem = "this build has no terminal display (it was built without ncursesw)";
    return nullptr;
}
