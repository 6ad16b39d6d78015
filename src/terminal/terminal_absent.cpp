// A build without ncursesw: the terminal display is named but not there.
#include "terminal/terminal.h"
#include "terminal/terminal_complaints.h"

bool terminalBuilt() { return false; }

bool terminalAtHand() { return false; }

std::unique_ptr<Display> startTerminal(const DisplayRequest&, Complaint& refusal) {
    refusal = {&kTerminalNotBuilt, {}};
    return nullptr;
}
