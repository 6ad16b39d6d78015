// The Wayland connection's state.
#include "window/window_wayland.h"

#ifdef AMORI_WINDOW_WAYLAND
#include <wayland-client.h>
#include <SDL_syswm.h>

bool waylandConnectionLost(SDL_Window* window) {
    if (window == nullptr) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr)
        return false;
    // Set once a read or a write on the connection failed; it never clears.
    return wl_display_get_error(info.info.wl.display) != 0;
}
#else
bool waylandConnectionLost(SDL_Window*) { return false; }
#endif
