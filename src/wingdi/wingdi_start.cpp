// The window display started for the program.
#include "wingdi/wingdi.h"
#include "wingdi/wingdi_platform.h"

bool wingdiBuilt() { return true; }

// A desktop the program can draw on: an interactive window station (a
// service's has none).
bool wingdiAtHand() {
    HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

std::unique_ptr<Platform> startWingdi(const DisplayRequest& request, std::string& problem) {
    auto window = std::make_unique<WingdiPlatform>();
    if (!window->start(request.fullscreen, problem)) return nullptr;
    return window;
}
