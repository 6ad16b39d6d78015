// Xlib's error handlers, the destroyed window's event and the X resources.
#include "window/window_x11.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/window_complaints.h"

#ifdef AMORI_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <unistd.h>

namespace {

XErrorHandler gPrevious = nullptr;
bool gTaken = false;
void (*gComplain)(const Complaint&) = nullptr;

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

// Xlib ends the process if this returns; nothing can be shown any more.
int onConnectionLost(Display*) {
    if (gComplain)
        gComplain({&kDisplayClosed, {}});
    else
        std::fprintf(stderr, "%s\n", std::string(kDisplayClosed.english).c_str());
    _exit(1);
}

}  // namespace

void reportLostDisplayBy(void (*complain)(const Complaint& what)) { gComplain = complain; }

void takeXErrors() {
    if (!onX11() || gTaken) return;
    gTaken = true;
    gPrevious = XSetErrorHandler(onXError);
    XSetIOErrorHandler(onConnectionLost);
}

void watchForDestroyedWindow() {
    if (onX11()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool windowDestroyed(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || window == nullptr || event.syswm.msg == nullptr) return false;
    const SDL_SysWMmsg& message = *event.syswm.msg;
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    return message.msg.x11.event.xdestroywindow.window == info.info.x11.window;
}

namespace {

Display* displayOf(SDL_Window* window) {
    if (!onX11() || window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return info.info.x11.display;
    return nullptr;
}

}  // namespace

int desktopDepth(SDL_Window* window) {
    Display* display = displayOf(window);
    return display ? DefaultDepth(display, DefaultScreen(display)) : 0;
}

double desktopXftDpi(SDL_Window* window) {
    Display* display = displayOf(window);
    if (display == nullptr) return 0;
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        dpi = std::strtod(value.addr, nullptr);
    XrmDestroyDatabase(database);
    return dpi > 0 ? dpi : 0;
}
#else
void reportLostDisplayBy(void (*)(const Complaint&)) {}
void takeXErrors() {}
void watchForDestroyedWindow() {}
bool windowDestroyed(const SDL_Event&, SDL_Window*) { return false; }
int desktopDepth(SDL_Window*) { return 0; }
double desktopXftDpi(SDL_Window*) { return 0; }
#endif
