// The terminal's start functions, apart from the display itself, so that
// terminal_absent.cpp can stand in for just this file where ncursesw is
// missing.
#include <unistd.h>

#include "terminal/terminal.h"
#include "terminal/terminal_display.h"

bool terminalBuilt() { return true; }

bool terminalAtHand() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<Display> startTerminal(const DisplayRequest&, Complaint& refusal) {
    auto terminal = std::make_unique<TerminalDisplay>();
    if (!terminal->start(refusal)) return nullptr;
    return terminal;
}
