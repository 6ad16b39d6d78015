// The desktop gone under the window.
#include "window/window_lost_display.h"

#include <unistd.h>

#include <cstdio>

namespace {

void (*gComplain)(const std::string&) = nullptr;

}  // namespace

void reportLostDisplayBy(void (*complain)(const std::string& what)) { gComplain = complain; }

void endForLostDisplay() {
    if (gComplain)
        gComplain("the display closed");
    else
        std::fputs("the display closed\n", stderr);
    _exit(1);
}
