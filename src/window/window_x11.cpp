#include "window/window_x11.h"

#include <SDL.h>

#include <cstring>

#ifdef AMORI_WINDOW_X11
#include <X11/Xlib.h>

namespace {

XErrorHandler gPrevious = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

void tolerateRequestsToDestroyedWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0 || gPrevious != nullptr) return;
    gPrevious = XSetErrorHandler(onXError);
}
#else
void tolerateRequestsToDestroyedWindows() {}
#endif
