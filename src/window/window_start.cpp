// The window display started for the program.
#include "window/window.h"
#include "window/window_platform.h"
#include "window/window_lost_display.h"

bool windowBuilt() { return true; }

bool windowAtHand() { return WindowPlatform::displayAvailable(); }

std::unique_ptr<Platform> startWindow(const DisplayRequest& request, std::string& problem) {
    reportLostDisplayBy(request.complain);
    auto window = std::make_unique<WindowPlatform>();
    if (!window->start(request.fullscreen, problem)) return nullptr;
    return window;
}
