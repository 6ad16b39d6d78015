// A build without SDL2: the window display is named but not there.
#include "window/window.h"
#include "window/window_complaints.h"

bool windowBuilt() { return false; }

bool windowAtHand() { return false; }

std::unique_ptr<Display> startWindow(const DisplayRequest&, Complaint& refusal) {
    refusal = {&kWindowNotBuilt, {}};
    return nullptr;
}
