// The console display started for the program.
#include "wincon/wincon.h"
#include "wincon/wincon_platform.h"

bool winconBuilt() { return true; }

bool winconAtHand() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

std::unique_ptr<Platform> startWincon(const DisplayRequest&, std::string& problem) {
    auto console = std::make_unique<WinconPlatform>();
    if (!console->start(problem)) return nullptr;
    return console;
}
