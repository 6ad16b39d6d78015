// The window display on SDL2.
//
// Invariants: the picture is kept three times over, each derived from the
// one before: picture_ (palette numbers, brought to each presented grid by
// updatePicture, which names the grid rows that changed), scaled_ (those
// rows' output lines, nearest neighbour, in 0xAARRGGBB) and the streaming
// texture (only the changed lines uploaded). Showing draws black, then the
// texture 1:1 in its letterboxed place, and presents; it happens only when
// the grid changed or the window needs it (exposed, resized).
#include "window/window_platform.h"

#include <algorithm>
#include <cstdlib>

#include "posix/local_clock.h"
#include "window/window_keys.h"
#include "posix/signal_watcher.h"
#include "window/window_x11.h"

namespace {

constexpr const char* kTitle = "AMORICOMPATIBILIMETRO";
constexpr int kMinimumWidth = 160;
constexpr int kMinimumHeight = 120;

// Called by the signal watcher: any SDL event wakes the game's event wait.
void wakeTheGame() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void prepareSdl() {
    takeEndSignals();
    // The signals are the watcher's; SDL must not install handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's pixels go to the desktop as they are, not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL's video on a desktop: X11 where DISPLAY names one, else Wayland where
// WAYLAND_DISPLAY does; SDL's own choice only where SDL_VIDEODRIVER asks
// for one. Never SDL's drivers that show nothing (offscreen, dummy).
bool startVideo(std::string& problem) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (isSet("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        problem = std::string("no window display can be opened (") + SDL_GetError() + ")";
        return false;
    }
    problem = "no desktop to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!isSet(variable)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, variable[0] == 'D' ? "x11" : "wayland");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        problem = std::string("no window display can be opened on ") + variable + " " + std::getenv(variable) + " (" +
                  SDL_GetError() + ")";
    }
    return false;
}

}  // namespace

WindowPlatform::~WindowPlatform() { close(); }

bool WindowPlatform::displayAvailable() {
    prepareSdl();
    // Left initialised: start() uses it, and it lives until the process ends.
    std::string problem;
    return startVideo(problem);
}

bool WindowPlatform::start(bool fullscreen, std::string& problem) {
    prepareSdl();
    if (!startVideo(problem)) {
        SDL_Quit();
        return false;
    }
    tolerateRequestsToDestroyedWindows();
    SDL_Rect usable{0, 0, 1280, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int width = 0, height = 0;
    defaultWindowSize(usable.w, usable.h, width, height);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fullscreen) {
        // Desktop-sized from the start, so the picture is right even where
        // no window manager acts on the request for full screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Rect desktop{0, 0, width, height};
        SDL_GetDisplayBounds(0, &desktop);
        x = desktop.x;
        y = desktop.y;
        width = desktop.w;
        height = desktop.h;
    }
    window_ = SDL_CreateWindow(kTitle, x, y, width, height, flags);
    // SDL's own renderer: the picture is already scaled, so showing it is one
    // plain copy, the same on every machine, with no graphics driver to load.
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        problem = std::string("the game's window cannot be opened (") + SDL_GetError() + ")";
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    beep_ = WindowBeep{};
    setSignalWake(wakeTheGame);
    return true;
}

void WindowPlatform::open() {
    if (window_ == nullptr || open_) return;
    open_ = true;
    picture_ = Picture{};
    shown_ = Grid{};
    keys_.clear();
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    fitToWindow();
    show();
}

// The one way down, from every orderly way out: the game's end, a signal,
// a close request, an exception, the destructor.
void WindowPlatform::close() {
    if (window_ == nullptr && renderer_ == nullptr) return;
    setSignalWake(nullptr);  // the watcher must not touch SDL from here on
    open_ = false;
    beep_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // SDL's video stays up until the process ends: taking it down would read
    // back, with Xlib's fatal handler in place again, the error of a wake-up
    // SDL sent to the window just as it was destroyed. The process ends right
    // after a game, and with it the connection to the desktop.
}

// The window's size in output pixels changed, or it was just shown: the
// picture gets its new place, a texture of that size and every line anew.
void WindowPlatform::fitToWindow() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PictureArea area = letterbox(width, height);
    if (texture_ && area.width == area_.width && area.height == area_.height) {
        area_ = area;
        mustShow_ = true;
        return;
    }
    area_ = area;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    scaled_.assign(static_cast<std::size_t>(area_.width) * static_cast<std::size_t>(area_.height), 0xFF000000u);
    if (area_.width > 0 && area_.height > 0)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area_.width,
                                     area_.height);
    upload(~std::uint32_t{0});
    mustShow_ = true;
}

// Scales and uploads the output lines of the grid rows in `rows` (bit r-1
// for row r), one rectangle per run of neighbouring rows.
void WindowPlatform::upload(std::uint32_t rows) {
    if (texture_ == nullptr) return;
    for (int row = 1; row <= kRows;) {
        if (!(rows & (1u << (row - 1)))) {
            ++row;
            continue;
        }
        int end = row;
        while (end <= kRows && (rows & (1u << (end - 1)))) ++end;
        const int first = firstLineOf((row - 1) * kCellPixels, area_.height);
        const int last = firstLineOf((end - 1) * kCellPixels, area_.height);
        if (last > first) {
            scaleLines(picture_, area_.width, area_.height, first, last, scaled_.data());
            SDL_Rect band{0, first, area_.width, last - first};
            const std::size_t offset = static_cast<std::size_t>(first) * static_cast<std::size_t>(area_.width);
            SDL_UpdateTexture(texture_, &band, scaled_.data() + offset,
                              area_.width * static_cast<int>(sizeof(std::uint32_t)));
        }
        row = end;
    }
}

void WindowPlatform::show() {
    mustShow_ = false;
    if (renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        SDL_Rect where{area_.x, area_.y, area_.width, area_.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    }
    SDL_RenderPresent(renderer_);
}

void WindowPlatform::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    takeEvents();  // a pending resize changes where the picture goes
    const std::uint32_t rows = updatePicture(picture_, shown_, grid, scrolledRows);
    if (rows != 0) {
        upload(rows);
        mustShow_ = true;
    }
    if (mustShow_) show();
}

bool WindowPlatform::mustReturn(Waiting what) const {
    if (watchedEndSignal() != 0 || closeRequested_) return true;
    return what == Waiting::ForKey && !keys_.empty();
}

void WindowPlatform::wait(Waiting what, int milliseconds) {
    if (!open_) return;
    takeEvents();
    if (mustReturn(what)) return;
    // Waiting for a key: until an event brings one, however long. Waiting for
    // the clock: until the deadline; keys that come meanwhile are queued and
    // the sleep goes on, so keys typed during a pause never make it spin.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
    for (;;) {
        SDL_Event event;
        int got = 0;
        if (what == Waiting::ForKey) {
            got = SDL_WaitEvent(&event);
        } else {
            const Uint64 now = SDL_GetTicks64();
            if (now >= deadline) return;
            got = SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now));
        }
        if (got) handle(event);
        takeEvents();
        if (mustReturn(what)) return;
        if (!got && what == Waiting::ForKey) return;  // an error in the wait: let the caller look again
    }
}

bool WindowPlatform::readKey(std::string& key) {
    takeEvents();
    return keys_.pop(key);
}

// Everything SDL has waiting, then the picture shown again if that needs it.
void WindowPlatform::takeEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (mustShow_ && open_) show();
}

void WindowPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (open_) fitToWindow();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: mustShow_ = true; break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The texture's contents are gone: make it anew from the picture.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        area_ = PictureArea{};
        if (open_) fitToWindow();
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const Uint16 modifiers = event.key.keysym.mod;
        queue(windowKeyText(key, modifiers));
        // SDL queues a key press's text right behind it: drop that text when
        // the press stood for the key (Alt with a letter types the letter too).
        SDL_Event next;
        if (windowKeyTakesText(key, modifiers) &&
            SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT)
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        break;
    }
    case SDL_TEXTINPUT:
        for (std::string& key : windowTextKeys(event.text.text)) queue(std::move(key));
        break;
    default: break;
    }
}

void WindowPlatform::queue(std::string key) {
    if (open_) keys_.push(std::move(key));
}

long WindowPlatform::centisecondsSinceMidnight() {
    return localCentisecondsSinceMidnight();
}

void WindowPlatform::beep() {
    if (open_) beep_.beep();
}

int WindowPlatform::pendingSignal() { return watchedEndSignal(); }

bool WindowPlatform::endRequested() { return closeRequested_; }

