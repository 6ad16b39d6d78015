// The window display started for the program.
#include "wingdi/wingdi.h"
#include "wingdi/wingdi_display.h"

bool wingdiBuilt() { return true; }

// A desktop the program can draw on: an interactive window station (a
// service's has none).
bool wingdiAtHand() {
    HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// A console the system made for the game alone (the window asked for from
// a shortcut, on a Windows before 11 24H2, which makes one for every
// console program) goes away once the window is there: it flashes up for a
// moment, no longer. A refusal still finds it to be said on.
void dropConsoleMadeForTheGame() {
    DWORD processes[2] = {};
    if (GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

std::unique_ptr<Display> startWingdi(const DisplayRequest& request, Complaint& refusal) {
    auto window = std::make_unique<WingdiDisplay>();
    if (!window->start(request.fullscreen, refusal)) return nullptr;
    dropConsoleMadeForTheGame();
    return window;
}
