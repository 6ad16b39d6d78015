// The Wayland connection's state.
#include "window/window_wayland.h"

#ifdef AMORI_WINDOW_WAYLAND
#include <wayland-client.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

namespace {

// Asks the compositor, over a short connection of its own, whether it announces a seat, and reads
// the error state of the connection SDL holds. The registry listener writes through its data
// pointer into a local flag of waylandHasSeat, which is why registry and connection are gone
// before that function returns.
void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(data) = true;
}

void onGlobalGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener = {onGlobal, onGlobalGone};

}  // namespace

bool waylandHasSeat(std::string& compositor) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return true;
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &seat);
    // Blocks until the compositor has worked through the registry request, so onGlobal has run for
    // the globals it offers by then.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (const char* name = std::getenv("WAYLAND_DISPLAY")) compositor = name;
    // False needs a completed roundtrip without a seat; the name is filled in either way.
    return seat || !answered;
}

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
bool waylandHasSeat(std::string&) { return true; }
bool waylandConnectionLost(SDL_Window*) { return false; }
#endif
