// The built program in a window on a private X server: an Xvfb of its own
// per session (the display number it picks itself, given back through
// -displayfd), the program started on it with standard input from
// /dev/null, keys sent as real X key events with xdotool (to the window,
// which has the keyboard focus, so xdotool sends them through XTEST), the
// window read back with xwd, and a close request sent as a window
// manager's close button sends it (WM_DELETE_WINDOW). Callers wait for a
// key's effect before sending the next, since the game throws away keys
// typed ahead. Every wait polls, its limit the time a quiet machine needs
// times the tests' patience (support/patience.h).
#pragma once

#include "support/run_command.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window/session_process.h"
#include "window/window_capture.h"

namespace xvfbtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using RunResult = runcommand::RunResult;

// Runs a command without a shell on a display ("" for none), standard input
// from /dev/null; returns its exit status and standard output.
RunResult run(const std::vector<std::string>& args, const std::string& display);

// An Xvfb of its own, `depth` bits a pixel; ok() is false where none can
// be started.
class Server {
public:
    explicit Server(int width = 1600, int height = 1200, int depth = 24);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    std::string problem() const { return problem_; }
    // Ends the server, as when a desktop goes away under its programs.
    void stop();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

// A window manager on a server: openbox, with its frames around windows
// and its rules for sizes; ok() is false where it is not installed or did
// not start.
class WindowManager {
public:
    explicit WindowManager(const Server& server);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool ok() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The game on a server: the program built with the tests, or the one that
// AMORI_WINDOW_GAME names (an older build, to see a test fail before a fix).
class Game {
public:
    Game(const Server& server, std::vector<std::string> arguments = {"--window"},
         std::vector<std::string> environment = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return process_.pid(); }
    // The game's window, found by its title (0 when it did not appear).
    unsigned long window() const { return window_; }
    // Says on standard error why, when none appears.
    bool waitForWindow(std::chrono::milliseconds limit = 10000ms);
    // Whether the game runs or ended, what it said, and every window of
    // its title with its map state and the window manager's state.
    std::string whyNoWindow();

    // One key by its X name ("1", "Return", "ctrl+a", "egrave").
    void key(const std::string& name) const;
    // Characters typed as text (UTF-8), as an input method would give them.
    void type(const std::string& text) const;
    void resize(int width, int height) const;
    // The window's close button, as a window manager reports it.
    bool requestClose() const;

    // The window's inside on the screen, and the window manager's frame
    // around it (_NET_FRAME_EXTENTS; all 0 without a frame).
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    std::optional<Geometry> geometry() const;

    std::optional<Capture> capture() const;
    // Captures until the window shows what the predicate wants.
    bool waitFor(const std::function<bool(const Capture&)>& wanted, std::chrono::milliseconds limit = 5000ms) const;
    // Waits until the grid read back from the window contains the text.
    bool waitForText(const std::string& text, std::chrono::milliseconds limit = 5000ms) const;
    // The grid shown now, read back from the window.
    std::optional<Grid> grid() const;

    // The exit status (128 + n for death by signal n), or -1 on time out.
    int waitExit(std::chrono::milliseconds limit = 5000ms) { return process_.waitExit(limit); }
    // Death by signal: the signal, or 0.
    int killedBy() const { return process_.killedBy(); }
    std::string errors() const { return process_.errors(); }  // what it wrote on standard error

private:
    const Server& server_;
    sessionprocess::GameProcess process_;
    unsigned long window_ = 0;
};

bool haveTools();

// Processor time used so far by a process, in clock ticks; its voluntary
// context switches (each one a sleep it woke from).
long cpuTicks(pid_t pid);
long wakeUps(pid_t pid);
// The same summed over every thread of the process, and how many it has.
long wakeUpsOfAllThreads(pid_t pid);
int threadCount(pid_t pid);
// The resident size in kilobytes (VmRSS).
long residentKilobytes(pid_t pid);

}  // namespace xvfbtest

// Skips the test where openbox is missing.
#define START_WINDOW_MANAGER_OR_SKIP(manager)                                           \
    if (!(manager).ok()) GTEST_SKIP() << "no window manager: openbox is not installed or did not start"

// Skips the test where no X server can be started here.
#define START_SERVER_OR_SKIP(server)                                                     \
    if (!xvfbtest::haveTools())                                                          \
        GTEST_SKIP() << "Xvfb, xdotool, xwd, xprop or xwininfo is not installed "       \
                        "(Debian: xvfb xdotool x11-apps x11-utils)";                     \
    if (!(server).ok()) GTEST_SKIP() << "no X server could be started: " << (server).problem()
