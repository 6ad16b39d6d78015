// The console display started for the program.
#include "wincon/wincon.h"
#include "wincon/wincon_display.h"

bool winconBuilt() { return true; }

// Started with a console: standard input and output are one. That is the
// console of the shell it was started from, or, double-clicked on a Windows
// before 11 24H2 (which makes a console for every console program, the
// manifest's wish for none aside), a console of its own: the game plays in
// it then too, as it would in a console program's window.
bool winconAtHand() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

std::unique_ptr<Display> startWincon(const DisplayRequest&, Complaint& refusal) {
    auto console = std::make_unique<WinconDisplay>();
    if (!console->start(refusal)) return nullptr;
    return console;
}
