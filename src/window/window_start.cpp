// The window's start functions, apart from the display itself, so that
// window_absent.cpp can stand in for just this file where SDL2 is missing.
#include "window/window.h"
#include "window/window_display.h"
#include "window/window_lost_display.h"

bool windowBuilt() { return true; }

bool windowAtHand() { return WindowDisplay::displayAvailable(); }

std::unique_ptr<Display> startWindow(const DisplayRequest& request, Complaint& refusal) {
    reportLostDisplayBy(request.complain);
    auto window = std::make_unique<WindowDisplay>();
    if (!window->start(request.fullscreen, refusal)) return nullptr;
    return window;
}
