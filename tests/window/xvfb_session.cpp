// Xvfb, the program, xdotool and xwd, for the window tests.
#include "window/xvfb_session.h"

#include "support/patience.h"
#include "support/process_usage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace xvfbtest {

using patience::patient;

namespace {

using sessionprocess::exec;
using sessionprocess::quiet;

// The display's window with the game's exact title, or 0.
unsigned long findWindow(const std::string& display) {
    RunResult r = run({"xdotool", "search", "--onlyvisible", "--name", "^AMORICOMPATIBILIMETRO$"}, display);
    if (r.status != 0) return 0;
    return std::strtoul(r.out.c_str(), nullptr, 10);
}

// Whether the window manager frames the windows mapped from now on. Openbox
// names itself on the root window while still starting, and a window mapped
// in that moment is never framed, nor shown: small probe windows are mapped,
// another every quarter of a second, until one of them is framed, and then
// all destroyed.
bool framesWindows(const std::string& display, Clock::time_point limit) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    std::vector<Window> probes;
    bool framed = false;
    for (auto next = Clock::now(); !framed && Clock::now() < limit; std::this_thread::sleep_for(20ms)) {
        if (Clock::now() >= next) {
            probes.push_back(XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 16, 16, 0, 0, 0));
            XMapWindow(x, probes.back());
            next = Clock::now() + 250ms;
        }
        for (Window probe : probes) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(x, probe, &root, &parent, &children, &count) != 0) {
                if (children != nullptr) XFree(children);
                framed = framed || parent != root;
            }
        }
    }
    for (Window probe : probes) XDestroyWindow(x, probe);
    XCloseDisplay(x);  // sends the destruction
    return framed;
}

// The characters of a UTF-8 text.
std::vector<char32_t> charactersOf(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int more = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= more && i + static_cast<std::size_t>(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

// Every character of a text on a key of its own, for good. xdotool types a
// character the keyboard map lacks by putting it on a spare key for the
// moment of the press; a game that reads the press after the map is put
// back (on a loaded machine) finds no character on that key.
void keepOnTheKeyboard(const std::string& display, const std::string& text) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return;
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perKey);
    auto spare = [&](int code) {
        for (int i = 0; i < perKey; ++i)
            if (map[(code - first) * perKey + i] != NoSymbol) return false;
        return true;
    };
    auto onAKey = [&](KeySym symbol) {
        for (int i = 0; i < (last - first + 1) * perKey; ++i)
            if (map[i] == symbol) return true;
        return false;
    };
    int code = last;
    for (char32_t c : charactersOf(text)) {
        // Latin-1's keysyms are its codes; every other character's is 0x1000000 + its code.
        const KeySym symbol = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) ? c : 0x1000000 | c;
        if (onAKey(symbol)) continue;
        while (code >= first && !spare(code)) --code;
        if (code < first) break;
        for (int i = 0; i < perKey; ++i) map[(code - first) * perKey + i] = i < 2 ? symbol : NoSymbol;
        XChangeKeyboardMapping(x, code, perKey, &map[(code - first) * perKey], 1);
    }
    XSync(x, False);
    XFree(map);
    XCloseDisplay(x);
}

}  // namespace

RunResult run(const std::vector<std::string>& args, const std::string& display) {
    return runcommand::run(args, {{"DISPLAY", display.empty() ? std::nullopt : std::optional<std::string>(display)}});
}

bool haveTools() {
    return run({"sh", "-c", "command -v Xvfb && command -v xdotool && command -v xwd && command -v xprop && command -v xwininfo"}, "").status == 0;
}

Server::Server(int width, int height, int depth) {
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        quiet();
        close(fds[0]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        exec({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    struct pollfd in {fds[0], POLLIN, 0};
    const auto limit = Clock::now() + patient(10s);
    while (Clock::now() < limit && number.find('\n') == std::string::npos) {
        if (poll(&in, 1, 200) <= 0) continue;
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not start";
        return;
    }
    display_.assign(1, ':');
    display_.append(number, 0, number.find('\n'));
}

Server::~Server() { stop(); }

void Server::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

WindowManager::WindowManager(const Server& server) {
    if (!server.ok() || run({"sh", "-c", "command -v openbox"}, "").status != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        quiet();
        setenv("DISPLAY", server.display().c_str(), 1);
        exec({"openbox", "--sm-disable"});
    }
    // Ready once it names itself on the root window and frames the windows
    // mapped from then on.
    const auto limit = Clock::now() + patient(10s);
    const auto named = [&] {
        return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, server.display()).out.find("window id") !=
               std::string::npos;
    };
    ready_ = sessionprocess::waitUntilReady(pid_, named, 10s) == sessionprocess::Started::Ready &&
             framesWindows(server.display(), limit);
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

Game::Game(const Server& server, std::vector<std::string> arguments, std::vector<std::string> environment)
    : server_(server), process_(std::move(arguments), [&] {
          setenv("DISPLAY", server.display().c_str(), 1);
          // A sanitizer build's leak check would end every game with status 1
          // for the D-Bus library's lifelong buffer, however the tests are run.
          setenv("LSAN_OPTIONS", "suppressions=" AMORI_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
          for (const std::string& e : environment) putenv(strdup(e.c_str()));
          struct rlimit none {0, 0};
          setrlimit(RLIMIT_CORE, &none);  // the signal tests end it with core-dumping signals
      }) {}

bool Game::waitForWindow(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + patient(limit);
    while (Clock::now() < end) {
        window_ = findWindow(server_.display());
        if (window_ != 0) {
            // The keyboard's focus, so xdotool sends keys as the keyboard would.
            run({"xdotool", "windowfocus", "--sync", std::to_string(window_)}, server_.display());
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    std::cerr << "no window within " << patient(limit).count() << " ms: " << whyNoWindow() << "\n";
    return false;
}

std::string Game::whyNoWindow() {
    std::ostringstream said;
    const int status = waitExit(0ms);
    if (status >= 0) {
        said << "the game ended with status " << status;
    } else {
        std::ifstream stat("/proc/" + std::to_string(pid()) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::ifstream wchan("/proc/" + std::to_string(pid()) + "/wchan");
        std::string waitingIn;
        std::getline(wchan, waitingIn);
        said << "the game runs (state " << (line.rfind(')') != std::string::npos ? line.substr(line.rfind(')') + 2, 1) : "?")
             << ", waiting in " << waitingIn << ")";
    }
    said << "; it said [" << errors() << "]";
    // Every window of that title, shown or not, and what the window manager made of it.
    const RunResult all = run({"xdotool", "search", "--name", "^AMORICOMPATIBILIMETRO$"}, server_.display());
    std::istringstream ids(all.out);
    for (std::string id; std::getline(ids, id);) {
        const RunResult info = run({"xwininfo", "-id", id}, server_.display());
        const std::size_t state = info.out.find("Map State:");
        const std::size_t size = info.out.find("-geometry");
        said << "; window " << id << ": "
             << (state != std::string::npos ? info.out.substr(state, info.out.find('\n', state) - state) : "no map state")
             << ", " << (size != std::string::npos ? info.out.substr(size, info.out.find('\n', size) - size) : "")
             << ", " << run({"xprop", "-id", id, "WM_STATE", "_NET_WM_STATE"}, server_.display()).out;
    }
    if (all.out.empty()) said << "; no window has that title";
    // The window manager, if this test started one: running, and named on the root window.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line) || line.find("(openbox)") == std::string::npos) continue;
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string state;
        long parent = 0;
        fields >> state >> parent;
        if (parent == getpid()) said << "; openbox " << entry.path().filename().string() << " in state " << state;
    }
    said << "; root: " << run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, server_.display()).out;
    return said.str();
}

void Game::key(const std::string& name) const {
    run({"xdotool", "key", "--window", std::to_string(window_), name}, server_.display());
}

void Game::type(const std::string& text) const {
    keepOnTheKeyboard(server_.display(), text);
    run({"xdotool", "type", "--window", std::to_string(window_), "--delay", "60", text}, server_.display());
}

void Game::resize(int width, int height) const {
    // At the screen's corner, as xwd reads only what lies on the screen.
    run({"xdotool", "windowmove", "--sync", std::to_string(window_), "0", "0"}, server_.display());
    run({"xdotool", "windowsize", "--sync", std::to_string(window_), std::to_string(width), std::to_string(height)},
        server_.display());
}

bool Game::requestClose() const {
    Display* x = XOpenDisplay(server_.display().c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window_, False, NoEventMask, &event) != 0;
    XCloseDisplay(x);  // flushes
    return sent;
}

std::optional<Game::Geometry> Game::geometry() const {
    RunResult info = run({"xwininfo", "-id", std::to_string(window_)}, server_.display());
    if (info.status != 0) return std::nullopt;
    Geometry g;
    auto field = [&](const char* name, int& value) {
        const std::size_t at = info.out.find(name);
        if (at != std::string::npos) value = std::atoi(info.out.c_str() + at + std::strlen(name));
        return at != std::string::npos;
    };
    if (!field("Absolute upper-left X:", g.x) || !field("Absolute upper-left Y:", g.y) || !field("Width:", g.width) ||
        !field("Height:", g.height))
        return std::nullopt;
    RunResult frame = run({"xprop", "-id", std::to_string(window_), "_NET_FRAME_EXTENTS"}, server_.display());
    const std::size_t equals = frame.out.find('=');
    if (frame.status == 0 && equals != std::string::npos)
        std::sscanf(frame.out.c_str() + equals + 1, " %d, %d, %d, %d", &g.left, &g.right, &g.top, &g.bottom);
    return g;
}

std::optional<Capture> Game::capture() const {
    RunResult r = run({"xwd", "-silent", "-id", std::to_string(window_)}, server_.display());
    if (r.status != 0) return std::nullopt;
    return parseXwd(r.out);
}

bool Game::waitFor(const std::function<bool(const Capture&)>& wanted, std::chrono::milliseconds limit) const {
    const auto end = Clock::now() + patient(limit);
    do {
        if (auto c = capture(); c && wanted(*c)) return true;
        std::this_thread::sleep_for(30ms);
    } while (Clock::now() < end);
    return false;
}

std::optional<Grid> Game::grid() const {
    auto c = capture();
    if (!c) return std::nullopt;
    return readGrid(*c, pictureArea(c->width, c->height));
}

bool Game::waitForText(const std::string& text, std::chrono::milliseconds limit) const {
    return waitFor(
        [&](const Capture& c) {
            auto g = readGrid(c, pictureArea(c.width, c.height));
            return g && gridContains(*g, text);
        },
        limit);
}

long cpuTicks(pid_t pid) { return processusage::cpuTicks(pid); }

// The main thread's own count: the game's thread, not the signal watcher.
long wakeUps(pid_t pid) { return processusage::voluntarySleeps(pid); }

namespace {

std::vector<pid_t> threadsOf(pid_t pid) {
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        threads.push_back(static_cast<pid_t>(std::atol(entry.path().filename().c_str())));
    return threads;
}

}  // namespace

long wakeUpsOfAllThreads(pid_t pid) {
    long total = 0;
    for (pid_t thread : threadsOf(pid)) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    }
    return total;
}

int threadCount(pid_t pid) { return static_cast<int>(threadsOf(pid).size()); }

long residentKilobytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace xvfbtest
