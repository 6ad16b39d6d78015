// The desktop gone under the window.
#include "window/window_lost_display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/window_complaints.h"

namespace {

void (*gComplain)(const Complaint&) = nullptr;

}  // namespace

void reportLostDisplayBy(void (*complain)(const Complaint& what)) { gComplain = complain; }

void endForLostDisplay() {
    if (gComplain)
        gComplain({&kDisplayClosed, {}});
    else
        std::fprintf(stderr, "%s\n", std::string(kDisplayClosed.english).c_str());
    // At once, as Xlib's handler for a lost connection must: nothing that
    // runs at exit may reach the display again.
    std::_Exit(1);
}
