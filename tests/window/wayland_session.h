// The built program on a private Wayland compositor: sway (or weston) on its headless
// backend (no screen, no input devices), in a runtime folder of its own
// made for it alone, with XWayland off so that only a native Wayland window
// can show; read back at the output's device pixels with grim, its windows
// found and driven (full screen, close) through sway's own IPC (swaymsg).
// sway refuses to run as root: run by root, it runs as the unprivileged
// user nobody (setpriv), and the game, as root, reaches its socket anyway.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "window/session_process.h"
#include "window/window_capture.h"

struct wl_display;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace waylandtest {

using namespace std::chrono_literals;

// What is missing to run sway here, or "" when nothing is.
std::string swayMissing();

class Sway {
public:
    // An output of width x height device pixels at `scale` ("1", "1.5",
    // "2"); with `floating`, windows float at their own size, centred, as on
    // a stacking desktop; else they tile (the only window: the whole output).
    Sway(int width, int height, const std::string& scale, bool floating);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;
    bool ok() const { return !socket_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& runtimeDirectory() const { return runtime_; }
    const std::string& socket() const { return socket_; }
    // Ends the compositor: SIGKILL, as when a session crashes under its programs.
    void kill();
    // swaymsg with its arguments; its standard output.
    runcommand::RunResult message(const std::vector<std::string>& arguments) const;
    // The whole output at device pixels.
    std::optional<Capture> screenshot() const;

    // The game's window, in the compositor's logical units.
    struct Window {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
        std::string shell;  // xdg_shell for a native window, xwayland for an X11 one
    };
    std::optional<Window> window(const std::string& appId) const;

private:
    pid_t pid_ = -1;
    std::string folder_, runtime_, socket_, ipc_, problem_;
};

// What is missing to run weston here, or "" when nothing is.
std::string westonMissing();

// weston on its headless backend, an output of width x height device
// pixels at a whole `scale`, run as nobody where the tests run as root (as
// its desktop shell would otherwise run as root too).
class Weston {
public:
    Weston(int width, int height, int scale);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;
    bool ok() const { return !socket_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& runtimeDirectory() const { return runtime_; }
    const std::string& socket() const { return socket_; }

private:
    pid_t pid_ = -1;
    std::string folder_, runtime_, socket_, problem_;
};

// A keyboard of the tests' own on sway's seat (sway's virtual keyboard
// protocol), with the US layout, typing as a real keyboard does. Made
// before the game starts, so that the game finds a keyboard on the seat.
class Keyboard {
public:
    explicit Keyboard(const Sway& sway);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    bool ok() const { return keyboard_ != nullptr; }
    // One press and release of the key of that Linux key code (KEY_ESC 1,
    // KEY_1 2, KEY_F11 87...).
    void press(unsigned key);

private:
    ::wl_display* display_ = nullptr;
    ::wl_seat* seat_ = nullptr;
    ::zwp_virtual_keyboard_manager_v1* manager_ = nullptr;
    ::zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    friend struct KeyboardGlobals;
};

// The game on a compositor, with DISPLAY unset unless `display` names one.
class Game {
public:
    // `environment`: more variables for the game, as NAME=value.
    Game(const Sway& sway, std::vector<std::string> arguments = {"--window"}, const std::string& display = "",
         std::vector<std::string> environment = {});
    Game(const Weston& weston, std::vector<std::string> arguments = {"--window"}, const std::string& display = "");
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // The exit status (128 + n for death by signal n), or -1 on time out.
    int waitExit(std::chrono::milliseconds limit = 10000ms) { return process_.waitExit(limit); }
    std::string errors() const { return process_.errors(); }

private:
    sessionprocess::GameProcess process_;
};

// A capture in the P6 form of netpbm, as grim writes it with -t ppm.
std::optional<Capture> parsePpm(const std::string& bytes);

}  // namespace waylandtest

#define START_WESTON_OR_SKIP(weston)                                                    \
    if (const std::string missing = waylandtest::westonMissing(); !missing.empty())   \
        GTEST_SKIP() << missing;                                                        \
    if (!(weston).ok()) GTEST_SKIP() << "weston did not start: " << (weston).problem()

#define START_SWAY_OR_SKIP(sway)                                                        \
    if (const std::string missing = waylandtest::swayMissing(); !missing.empty())     \
        GTEST_SKIP() << missing;                                                        \
    if (!(sway).ok()) GTEST_SKIP() << "sway did not start: " << (sway).problem()
