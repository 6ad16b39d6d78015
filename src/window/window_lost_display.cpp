// The desktop gone under the window.
#include "window/window_lost_display.h"

#include <cstdio>
#include <cstdlib>

namespace {

void (*gComplain)(const std::string&) = nullptr;

}  // namespace

void reportLostDisplayBy(void (*complain)(const std::string& what)) { gComplain = complain; }

void endForLostDisplay() {
    if (gComplain)
        gComplain("the display closed");
    else
        std::fputs("the display closed\n", stderr);
    // At once, as Xlib's handler for a lost connection must: nothing that
    // runs at exit may reach the display again.
    std::_Exit(1);
}
