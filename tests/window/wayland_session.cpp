// sway, weston, grim and the program, for the Wayland tests.
#include "window/wayland_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef AMORI_TEST_KEYBOARD
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#endif

namespace waylandtest {

namespace {

using Clock = std::chrono::steady_clock;

// The uid and gid sway runs as when the tests run as root: nobody's.
constexpr uid_t kNobody = 65534;

// What a compositor needs on a quiet machine to be ready (patience scales it).
constexpr std::chrono::milliseconds kStartLimit = 7s;

// The tool's name goes in as $0, not pasted into the script, so the shell never parses it as code.
// `command -v` ends with a status other than 0 when it finds nothing.
bool have(const std::string& tool) {
    return runcommand::run({"sh", "-c", "command -v \"$0\"", tool}).status == 0;
}

using sessionprocess::exec;
using sessionprocess::quiet;
using sessionprocess::Started;
using sessionprocess::waitUntilReady;

// The entry of `folder` whose name starts with `prefix` and is no lock file.
std::string entryStarting(const std::string& folder, const std::string& prefix) {
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so the result is "", the same as for no match.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename();
        // With prefix "wayland-", the entry "wayland-1.lock" is passed over and "wayland-1" is
        // returned.
        if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos) return name;
    }
    return "";
}

// A compositor's own folder (mode 0755, from `pattern`) and its runtime
// folder inside it, which belongs to nobody when the tests run as root (the
// compositor then runs as nobody). The problem, or "" once both are made.
std::string makeFolders(std::string pattern, std::string& folder, std::string& runtime) {
    // mkdtemp writes the final name over the X's, hence the pattern taken by value. `folder` is
    // set only once the folder exists, so a failure here leaves endAndRemove nothing to delete.
    if (mkdtemp(pattern.data()) == nullptr) return "no temporary folder";
    folder = pattern;
    // mkdtemp makes the folder 0700; nobody must be able to pass through it to reach the runtime
    // folder and sway's config.
    chmod(folder.c_str(), 0755);
    runtime = folder + "/run";
    mkdir(runtime.c_str(), 0700);
    if (geteuid() == 0 && chown(runtime.c_str(), kNobody, kNobody) != 0)
        return "cannot hand the runtime folder to nobody";
    return "";
}

// Ends a compositor started by a session, then removes its folder.
void endAndRemove(pid_t pid, const std::string& folder) {
    // The test for a positive pid matters: kill(-1) would signal every process the tests may
    // signal. Waiting for the end also keeps the compositor from using its folder while it is
    // being deleted.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
}

// Prints the first window of app id argv[1] in sway's tree read on
// standard input: x y width height fullscreen shell.
constexpr const char* kFindWindow = R"(
import json, sys
def walk(node):
    if node.get("app_id") == sys.argv[1]:
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], node.get("fullscreen_mode", 0), node.get("shell"))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
)";

}  // namespace

std::string swayMissing() {
    for (const char* tool : {"sway", "swaymsg", "grim"})
        if (!have(tool)) return std::string(tool) + " is not installed (Debian: sway grim)";
    if (!have("python3")) return "python3 is not installed";
    if (geteuid() == 0 && !have("setpriv")) return "setpriv is not installed (Debian: util-linux), and sway refuses root";
    return "";
}

// Starts sway and returns once it answers or has failed. socket_ is filled only on success, and
// ok() looks at nothing else; problem_ holds the reason otherwise.
Sway::Sway(int width, int height, const std::string& scale, bool floating) {
    problem_ = makeFolders("/tmp/amori-sway-XXXXXX", folder_, runtime_);
    if (!problem_.empty()) return;
    const bool root = geteuid() == 0;
    const std::string config = folder_ + "/config";
    {
        // The block closes the stream before the fork, so the config is complete on disk when sway
        // reads it and the child inherits no unwritten text.
        std::ofstream out(config);
        out << "xwayland disable\n"
            << "output HEADLESS-1 resolution " << width << "x" << height << " scale " << scale << "\n"
            << "default_border none\n";
        if (floating) out << "for_window [app_id=\".*\"] floating enable\n";
    }
    // Sway may read this as nobody, so the mode is set outright rather than left to the umask.
    chmod(config.c_str(), 0644);
    pid_ = fork();
    if (pid_ == 0) {
        quiet();
        std::vector<std::string> args;
        // setpriv and env each exec the command after them instead of forking, so neither stays as
        // an extra process between the tests and sway.
        if (root) args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // `env -i` drops the tests' own DISPLAY and WAYLAND_DISPLAY, so sway sees only what is
        // listed here. The pixman renderer draws in software and needs no GPU.
        for (const std::string& a :
             {std::string("env"), std::string("-i"), std::string("PATH=/usr/bin:/bin"), "HOME=" + runtime_,
              "XDG_RUNTIME_DIR=" + runtime_, std::string("WLR_BACKENDS=headless"),
              std::string("WLR_LIBINPUT_NO_DEVICES=1"), std::string("WLR_RENDERER=pixman"), std::string("sway"),
              std::string("-c"), config})
            args.push_back(a);
        exec(args);
    }
    // Ready once both its sockets are there and it answers on its IPC one.
    const auto answers = [&] {
        const std::string wayland = entryStarting(runtime_, "wayland-");
        const std::string ipc = entryStarting(runtime_, "sway-ipc.");
        if (wayland.empty() || ipc.empty()) return false;
        // Set before the call below, as message() reads ipc_. A socket file can exist before sway
        // serves it, so a real request has to succeed before socket_ is set and ok() turns true.
        ipc_ = runtime_ + "/" + ipc;
        if (message({"-t", "get_outputs"}).status != 0) return false;
        socket_ = wayland;
        return true;
    };
    const Started started = waitUntilReady(pid_, answers, kStartLimit);
    if (started == Started::Ended) problem_ = "sway ended at once";
    if (started == Started::TimedOut) problem_ = "sway did not answer in time";
}

Sway::~Sway() {
    endAndRemove(pid_, folder_);
}

void Sway::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Already reaped, so the pid could be reused by another process: -1 makes the destructor skip
    // the signal and only remove the folder. socket_ stays set, so ok() remains true.
    pid_ = -1;
}

runcommand::RunResult Sway::message(const std::vector<std::string>& arguments) const {
    std::vector<std::string> args{"swaymsg", "-s", ipc_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return runcommand::run(args);
}

std::optional<Capture> Sway::screenshot() const {
    const runcommand::RunResult r = runcommand::run(
        {"grim", "-t", "ppm", "-"}, {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", socket_}});
    if (r.status != 0) return std::nullopt;
    return parsePpm(r.out);
}

std::optional<Sway::Window> Sway::window(const std::string& appId) const {
    // Socket, script and app id travel as $0, $1 and $2, so the quotes and brackets in the Python
    // text need no escaping for the shell.
    const runcommand::RunResult r = runcommand::run(
        {"sh", "-c", "swaymsg -s \"$0\" -t get_tree | python3 -c \"$1\" \"$2\"", ipc_, kFindWindow, appId});
    std::istringstream fields(r.out);
    Window w;
    int fullscreen = 0;
    // The pipeline's status is not looked at: with no matching window nothing is printed and the
    // first read fails. "320 60 1280 960 0 xdg_shell" gives a window at 320, 60 that is not full
    // screen.
    if (!(fields >> w.x >> w.y >> w.width >> w.height >> fullscreen >> w.shell)) return std::nullopt;
    w.fullscreen = fullscreen != 0;
    return w;
}

std::string westonMissing() {
    if (!have("weston")) return "weston is not installed (Debian: weston)";
    if (geteuid() == 0 && !have("setpriv")) return "setpriv is not installed (Debian: util-linux)";
    return "";
}

// Goes as for Sway, but the socket's name is chosen here and passed on the command line, so there
// is no config to write and no name to search for.
Weston::Weston(int width, int height, int scale) {
    problem_ = makeFolders("/tmp/amori-weston-XXXXXX", folder_, runtime_);
    if (!problem_.empty()) return;
    const bool root = geteuid() == 0;
    // Its own runtime folder: the socket's name is free there.
    const std::string name = "wayland-amori";
    pid_ = fork();
    if (pid_ == 0) {
        quiet();
        // _exit rather than exit: the forked child must not run the test program's exit handlers
        // or flush its copied buffers.
        if (chdir(runtime_.c_str()) != 0) _exit(127);
        std::vector<std::string> args;
        if (root) args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const std::string& a :
             {std::string("env"), std::string("-i"), std::string("PATH=/usr/bin:/bin"), "HOME=" + runtime_,
              "XDG_RUNTIME_DIR=" + runtime_, std::string("weston"), std::string("--backend=headless-backend.so"),
              "--width=" + std::to_string(width), "--height=" + std::to_string(height),
              "--scale=" + std::to_string(scale), "--socket=" + name, std::string("--idle-time=0")})
            args.push_back(a);
        exec(args);
    }
    // Looks only for the socket file; unlike sway's check, no request is sent.
    const auto listens = [&] {
        struct stat info {};
        return stat((runtime_ + "/" + name).c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    };
    const Started started = waitUntilReady(pid_, listens, kStartLimit);
    if (started == Started::Ready) socket_ = name;
    if (started == Started::Ended) problem_ = "weston ended at once";
    if (started == Started::TimedOut) problem_ = "weston made no socket in time";
}

Weston::~Weston() {
    endAndRemove(pid_, folder_);
}

#ifdef AMORI_TEST_KEYBOARD
// The registry's callbacks, handed the Keyboard as `data`. A named struct outside the unnamed
// namespace, because Keyboard declares it a friend to let it fill the private seat_ and manager_.
struct KeyboardGlobals {
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        Keyboard& k = *static_cast<Keyboard*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && k.seat_ == nullptr)
            k.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
            k.manager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
    // Removals are ignored, but the slot must be filled: libwayland calls through it when a global
    // goes away.
    static void gone(void*, wl_registry*, uint32_t) {}
};

namespace {

const wl_registry_listener kKeyboardGlobals = {KeyboardGlobals::global, KeyboardGlobals::gone};

// Cut to the protocol's 32 bits, so it wraps after about 49.7 days; only differences between times
// count.
std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

}  // namespace

// Each early return leaves keyboard_ null, so ok() is false, and the destructor releases whatever
// was obtained until then.
Keyboard::Keyboard(const Sway& sway) {
    // wl_display_connect takes an absolute path as the socket itself, so the tests' own
    // XDG_RUNTIME_DIR need not change.
    const std::string path = sway.runtimeDirectory() + "/" + sway.socket();
    display_ = wl_display_connect(path.c_str());
    if (display_ == nullptr) return;
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kKeyboardGlobals, this);
    // The globals are announced only while events are dispatched; after this round trip the
    // callbacks have run for those present, and the two pointers can be judged.
    wl_display_roundtrip(display_);
    wl_registry_destroy(registry);
    if (seat_ == nullptr || manager_ == nullptr) return;
    // The keymap of a plain US keyboard, as xkbcommon writes it.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    // Each step runs only if the one before worked, so one cleanup below serves every outcome. The
    // protocol passes a keymap as a file descriptor, which a memfd provides without a file on
    // disk.
    const int fd = text ? memfd_create("amori-keymap", MFD_CLOEXEC) : -1;
    // The size includes the closing NUL, which the XKB v1 keymap format expects.
    const std::size_t size = text ? std::strlen(text) + 1 : 0;
    if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
        // The keymap has to come before any key: the protocol makes a key event without one an
        // error. The round trip then has sway handle it before the constructor returns.
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        wl_display_roundtrip(display_);
    }
    if (fd >= 0) close(fd);
    std::free(text);
    if (keymap) xkb_keymap_unref(keymap);
    if (context) xkb_context_unref(context);
}

Keyboard::~Keyboard() {
    // The objects go before the connection they belong to; disconnecting first would leave these
    // calls using a freed display.
    if (keyboard_) zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (manager_) zwp_virtual_keyboard_manager_v1_destroy(manager_);
    if (seat_) wl_seat_destroy(seat_);
    if (display_) wl_display_disconnect(display_);
}

void Keyboard::press(unsigned key) {
    if (keyboard_ == nullptr) return;
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), key, WL_KEYBOARD_KEY_STATE_PRESSED);
    // Waiting for sway to take the press, then pausing, gives the press and the release distinct
    // times.
    wl_display_roundtrip(display_);
    std::this_thread::sleep_for(30ms);
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), key, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(display_);
}
#else
// Built without the keyboard libraries, keyboard_ stays null and ok() false, so a test can skip
// itself.
Keyboard::Keyboard(const Sway&) {}
Keyboard::~Keyboard() {}
void Keyboard::press(unsigned) {}
#endif

namespace {

// The game's environment on a compositor: its socket, DISPLAY only where
// one is named, SDL left to choose its video driver.
std::function<void()> onCompositor(const std::string& runtime, const std::string& socket, const std::string& display,
                                   const std::vector<std::string>& environment) {
    // Captured by value, so the closure does not depend on the caller's strings still existing
    // when it runs.
    return [runtime, socket, display, environment] {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        // putenv keeps the pointer it is given, so each copy must stay allocated. These come after
        // the settings above and can override them, but not LSAN_OPTIONS, which is set last.
        for (const std::string& e : environment) putenv(strdup(e.c_str()));
        // A sanitizer build's leak check would end every game with status 1
        // for Mesa's EGL driver (SDL's renderer on Wayland), which keeps its
        // own allocations for the process's life and is unloaded before the
        // check, so that no suppression can name it. The game's own code is
        // leak-checked by the X11 tests, which run all of it but that renderer.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    };
}

}  // namespace

Game::Game(const Sway& sway, std::vector<std::string> arguments, const std::string& display,
           std::vector<std::string> environment)
    : process_(std::move(arguments), onCompositor(sway.runtimeDirectory(), sway.socket(), display, environment)) {}

Game::Game(const Weston& weston, std::vector<std::string> arguments, const std::string& display)
    : process_(std::move(arguments), onCompositor(weston.runtimeDirectory(), weston.socket(), display, {})) {}

std::optional<Capture> parsePpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    // A maximum of 255 means one byte per colour sample, which the size check and the unpacking
    // below rely on.
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    in.get();  // the one white space before the pixels
    // Just one character is skipped, since a first pixel byte may itself equal a space or line
    // break. For "P6\n2 1\n255\n" the pixels start at 11, and 2 of them need at least 17 bytes in
    // all.
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() < start + count * 3) return std::nullopt;
    Capture c;
    c.width = width;
    c.height = height;
    c.rgb.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Through unsigned char first: a signed char of 0xFF would widen to 0xFFFFFFFF and spoil
        // the other colours. Bytes 12 34 56 (hex) become 0x123456.
        const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[start + 3 * i + k])); };
        c.rgb[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return c;
}

}  // namespace waylandtest
