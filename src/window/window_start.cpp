// The window display started for the program.
#include "window/window.h"
#include "window/window_platform.h"
#include "window/window_x11.h"

bool windowBuilt() { return true; }

bool windowAtHand() { return WindowPlatform::displayAvailable(); }

std::unique_ptr<Platform> startWindow(const DisplayRequest& request, Complaint& refusal) {
    reportLostDisplayBy(request.complain);
    auto window = std::make_unique<WindowPlatform>();
    if (!window->start(request.fullscreen, refusal)) return nullptr;
    return window;
}
