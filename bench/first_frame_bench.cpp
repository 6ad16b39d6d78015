// The window's first frame against a minimal SDL2 window's, in the same run
// on the same private Xvfb (1920 x 1080), without a window manager and under
// openbox: each program started in turn, the time from its start to the
// first moment its window, read back from the server, shows anything but
// black. The game's first picture is its title, so the figure is the time
// to the title. Run by hand:
//   build/bench/first_frame_bench [RUNS]
// AMORI_WINDOW_GAME names another build of the game to measure (an older
// one, for a before and after).
// Prints each kind's median, lowest and highest in milliseconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "window/xvfb_session.h"

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& args, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The window on the screen, among the root's children and theirs (a window
// manager's frames), whose _NET_WM_PID is `pid`; 0 when there is none yet.
// SDL makes windows of its own that are never shown.
Window windowOf(Display* x, Window parent, pid_t pid, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count)) return 0;
    const Atom wmPid = XInternAtom(x, "_NET_WM_PID", False);
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                               &value) == Success &&
            value != nullptr) {
            XWindowAttributes a{};
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid &&
                XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            XFree(value);
        }
        if (found == 0 && depth > 0) found = windowOf(x, children[i], pid, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

// True when the window is on the screen and some pixel of it is not black.
bool showsSomething(Display* x, Window window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, window, &a) || a.map_state != IsViewable) return false;
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < image->height && !lit; ++y)
        for (int xx = 0; xx < image->width; ++xx)
            if ((XGetPixel(image, xx, y) & 0xFFFFFF) != 0) {
                lit = true;
                break;
            }
    XDestroyImage(image);
    return lit;
}

// Milliseconds from the program's start to its first picture, or nullopt
// when none came within 10 seconds.
std::optional<double> firstFrame(const std::vector<std::string>& program, const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return std::nullopt;
    XSetErrorHandler(ignoreErrors);
    const auto start = Clock::now();
    const pid_t pid = spawn(program, display);
    std::optional<double> result;
    Window window = 0;
    // Polled each half millisecond: often enough for figures of tens of
    // milliseconds, seldom enough to leave the server to the program.
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (window == 0) window = windowOf(x, DefaultRootWindow(x), pid, 1);
        if (window != 0 && showsSomething(x, window)) {
            result = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        usleep(500);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(x);
    return result;
}

void report(const char* name, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%-34s no picture\n", name);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %6.1f ms  lowest %6.1f  highest %6.1f  (%zu runs)\n", name, times[times.size() / 2],
                times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const char* other = std::getenv("AMORI_WINDOW_GAME");
    const std::vector<std::string> game{other != nullptr && *other != '\0' ? other : AMORI_BINARY, "--window"};
    const std::vector<std::string> minimal{AMORI_MINIMAL_WINDOW};
    for (bool managed : {false, true}) {
        xvfbtest::Server server(1920, 1080);
        if (!server.ok()) {
            std::fprintf(stderr, "no X server: %s\n", server.problem().c_str());
            return 1;
        }
        std::optional<xvfbtest::WindowManager> manager;
        if (managed) {
            manager.emplace(server);
            if (!manager->ok()) {
                std::fprintf(stderr, "openbox did not start: under a window manager left out\n");
                break;
            }
        }
        std::vector<double> gameTimes, minimalTimes;
        // In turn, so that a busy moment of the machine falls on both alike.
        for (int i = 0; i < runs; ++i) {
            if (auto t = firstFrame(minimal, server.display())) minimalTimes.push_back(*t);
            if (auto t = firstFrame(game, server.display())) gameTimes.push_back(*t);
        }
        std::printf("%s\n", managed ? "under openbox:" : "without a window manager:");
        report("  minimal SDL2 window", minimalTimes);
        report("  the game's title", gameTimes);
    }
    return 0;
}
