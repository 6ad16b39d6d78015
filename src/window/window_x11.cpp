// Xlib's error handlers, the destroyed window's event, the X resources and
// the startup notification.
#include "window/window_x11.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "window/window_lost_display.h"

namespace {

// The launcher's startup id, taken from the environment (so that nothing
// the game might start inherits it); empty for none.
std::string gStartupId;

}  // namespace

// The id is copied before unsetenv, since getenv's pointer leads into the environment itself. A
// variable set to nothing is removed too and counts as no id later.
void takeStartupId() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (id == nullptr) return;
    gStartupId = id;
    unsetenv("DESKTOP_STARTUP_ID");
}

#ifdef AMORI_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace {

XErrorHandler gPrevious = nullptr;
// Keeps a second install from storing onXError as its own predecessor, which would make it call
// itself without end on any error it passes on.
bool gXHandlersInstalled = false;

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Xlib ignores what an error handler returns, so returning 0 simply lets the program go on after a
// stale window or drawable.
int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

// Xlib ends the process if this returns; nothing can be shown any more.
int onConnectionLost(Display*) { endForLostDisplay(); }

}  // namespace

// SDL's video must be up already: onX11 asks for the running driver, and without one nothing is
// installed and the flag stays false, so a later call can still do it.
void installXErrorHandlers() {
    if (!onX11() || gXHandlersInstalled) return;
    gXHandlersInstalled = true;
    gPrevious = XSetErrorHandler(onXError);
    XSetIOErrorHandler(onConnectionLost);
}

// SDL leaves system events off by default; until this runs, no DestroyNotify gets as far as
// windowDestroyed.
void watchForDestroyedWindow() {
    if (onX11()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool windowDestroyed(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || window == nullptr || event.syswm.msg == nullptr) return false;
    const SDL_SysWMmsg& message = *event.syswm.msg;
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version in the struct to know its layout, so it has to be
    // filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // The ids are compared because a DestroyNotify may concern some other window.
    return message.msg.x11.event.xdestroywindow.window == info.info.x11.window;
}

namespace {

// The connection handed back is SDL's own: callers use it and must not close it.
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
    // This string belongs to Xlib and is not freed here, unlike the database built from it.
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    // The value points into the database, so it is parsed before XrmDestroyDatabase. Text that is
    // no number parses as 0, which the return gives as unknown, like a negative one.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        dpi = std::strtod(value.addr, nullptr);
    XrmDestroyDatabase(database);
    return dpi > 0 ? dpi : 0;
}
// Leaves the id in place, as completeStartup still needs it.
void markStartup(SDL_Window* window) {
    Display* display = displayOf(window);
    if (display == nullptr || gStartupId.empty()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_STARTUP_ID", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(gStartupId.data()), static_cast<int>(gStartupId.size()));
}

void completeStartup(SDL_Window* window) {
    Display* display = displayOf(window);
    if (display == nullptr || gStartupId.empty()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    // The id quoted, as it may hold spaces; the message ends with its nul.
    std::string message = "remove: ID=\"";
    // A quote or backslash inside the id gets a backslash before it, so an id of a"b is sent as
    // a\"b and does not end early.
    for (char c : gStartupId) {
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    message += '"';
    message += '\0';
    // In pieces of 20 bytes to the root window: the first marked as the
    // beginning, the rest as its continuation.
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const Window root = DefaultRootWindow(display);
    // An id of 10 plain characters makes 12 + 10 + 2 = 24 bytes, sent as 20 and then 4. The event
    // is zeroed each round, so the tail of a short last piece is nul.
    for (std::size_t at = 0; at < message.size(); at += 20) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = info.info.x11.window;
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        message.copy(event.xclient.data.b, 20, at);
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    // XSendEvent only fills Xlib's buffer; the flush sends the pieces now.
    XFlush(display);
    // With the id gone, a second call sends nothing.
    gStartupId.clear();
}
#else
void markStartup(SDL_Window*) {}
void completeStartup(SDL_Window*) {}
void installXErrorHandlers() {}
void watchForDestroyedWindow() {}
bool windowDestroyed(const SDL_Event&, SDL_Window*) { return false; }
int desktopDepth(SDL_Window*) { return 0; }
double desktopXftDpi(SDL_Window*) { return 0; }
#endif
