// The window display on SDL2.
//
// Invariants: the picture is kept three times over, each derived from the
// one before: the view's picture (palette numbers, brought to each
// presented grid, which names the grid rows that changed), the view's
// scaled buffer (those rows' output lines, nearest neighbour, in
// 0xAARRGGBB; pixels/picture_view.h) and the streaming texture (only the
// changed bands uploaded). Showing draws black, then the
// texture 1:1 in its letterboxed place, and presents; it happens only when
// the grid changed or the window needs it (exposed, resized).
#include "window/window_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "pixels/glyph_square.h"
#include "window/window_keys.h"
#include "window/window_x11.h"

namespace {

constexpr const char* kTitle = "AMORICOMPATIBILIMETRO";
// The pointer (the game uses no mouse) hides this long after it last moved.
constexpr Uint64 kPointerMilliseconds = 2000;
// The icon: the heart of the game's font in its red, 8 window pixels to
// each of the glyph's.
constexpr int kIconCode = 3;
constexpr int kIconColour = 4;
constexpr int kIconSize = 64;

// Called by the host on an end request: any SDL event wakes the game's event wait.
void wakeTheGame() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void prepareSdl() {
    takeEndRequests();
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

// SDL's drivers that open no window anyone can see.
bool showsNothing(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// SDL's video on a desktop: X11 where DISPLAY names one, else Wayland where
// WAYLAND_DISPLAY does; SDL's own choice only where SDL_VIDEODRIVER asks
// for one. Never SDL's drivers that show nothing (offscreen, dummy): a game
// nobody can see would wait for ever.
bool startVideo(std::string& problem) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (isSet("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = std::string("no window display can be opened (") + SDL_GetError() + ")";
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!showsNothing(driver)) return true;
        problem = std::string("the video driver ") + driver + " shows no window (SDL_VIDEODRIVER asks for it)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

// The heart icon, for desktops that show a window's own icon (_NET_WM_ICON)
// rather than the one of its menu entry.
void setIcon(SDL_Window* window) {
    const std::vector<std::uint8_t> numbers = glyphSquare(kIconCode, kIconColour, kIconSize);
    std::vector<std::uint32_t> argb(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        argb[i] = numbers[i] == 0 ? 0u : 0xFF000000u | kPcPalette[numbers[i]];  // the cell's black clear
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The desktop's dpi: its Xft.dpi where set (what desktops scale their own
// text by), else what SDL reads from the display; 0 when neither knows.
double desktopDpi(SDL_Window* window) {
    if (double dpi = desktopXftDpi(window); dpi > 0) return dpi;
    float diagonal = 0, horizontal = 0, vertical = 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0;
    return static_cast<double>(horizontal);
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
    takeXErrors();
    watchForDestroyedWindow();
    SDL_Rect usable{0, 0, 1280, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    roomWidth_ = usable.w;
    roomHeight_ = usable.h;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Hidden until open(), at its default size by then.
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
    if (window_ != nullptr) {
        dpi_ = desktopDpi(window_);
        defaultWindowSize(roomWidth_, roomHeight_, dpi_, windowedWidth_, windowedHeight_);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        if (fullscreen) {
            // Desktop-sized from the start, so the picture is right even
            // where no window manager acts on the request for full screen.
            SDL_Rect desktop{0, 0, windowedWidth_, windowedHeight_};
            SDL_GetDisplayBounds(0, &desktop);
            SDL_SetWindowPosition(window_, desktop.x, desktop.y);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            fullscreen_ = true;
        }
        // SDL's own renderer: the picture is already scaled, so showing it
        // is one plain copy, the same on every machine, with no graphics
        // driver to load.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        // SDL draws into no screen of 8 bits a pixel or fewer (a colour
        // map), not even on a surface of its own: say so plainly.
        const int depth = desktopDepth(window_);
        if (depth > 0 && depth <= 8)
            problem = "the screen has " + std::to_string(1 << depth) + " colours (" + std::to_string(depth) +
                      " bits a pixel); the window needs 15 bits or more";
        else
            problem = std::string("the game's window cannot be opened (") + SDL_GetError() + ")";
        close();
        return false;
    }
    int minimumWidth = 0, minimumHeight = 0;
    minimumWindowSize(windowedWidth_, windowedHeight_, minimumWidth, minimumHeight);
    SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
    setIcon(window_);
    beep_ = WindowBeep{};
    setEndRequestWake(wakeTheGame);
    return true;
}

void WindowPlatform::open() {
    if (window_ == nullptr || open_) return;
    open_ = true;
    view_.clear();
    keys_.clear();
    SDL_ShowWindow(window_);
    mustFitDesktop_ = !fullscreen_;
    SDL_StartTextInput();
    showPointer(!fullscreen_);
    fitToWindow();
    show();
}

// Once the window is shown the window manager frames it, and the frame's
// size comes a moment later: looked at after each batch of events until it
// is known (never, without a window manager). Where the window and its
// frame would not fit in the usable area (a small desktop), the window
// takes the largest size that does, and the centre.
void WindowPlatform::fitToDesktop() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right == 0) return;
    mustFitDesktop_ = false;
    if (fullscreen_) return;
    if (windowedWidth_ + left + right <= roomWidth_ && windowedHeight_ + top + bottom <= roomHeight_) return;
    defaultWindowSize(roomWidth_ - left - right, roomHeight_ - top - bottom, dpi_, windowedWidth_, windowedHeight_);
    int minimumWidth = 0, minimumHeight = 0;
    minimumWindowSize(windowedWidth_, windowedHeight_, minimumWidth, minimumHeight);
    SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_Rect usable{0, 0, roomWidth_, roomHeight_};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // SDL places the window's inside; its frame goes around that.
    SDL_SetWindowPosition(window_, usable.x + left + (roomWidth_ - left - right - windowedWidth_) / 2,
                          usable.y + top + (roomHeight_ - top - bottom - windowedHeight_) / 2);
}

// Alt+Enter and F11: full screen and back. Without a window manager to act
// on the request the window is sized by hand, both ways.
void WindowPlatform::toggleFullscreen() {
    if (!fullscreen_) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullscreen_ = true;
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        fullscreen_ = false;
    }
    showPointer(!fullscreen_);
}

// The pointer over the picture: hidden for good in full screen; in a window
// shown while it moves and hidden a moment after.
void WindowPlatform::showPointer(bool shown) {
    if (shown != pointerShown_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointerShown_ = shown;
    hidePointerAt_ = shown ? SDL_GetTicks64() + kPointerMilliseconds : 0;
}

// When the next chore is due (SDL ticks), or 0 for none.
Uint64 WindowPlatform::nextChore() const {
    Uint64 due = hidePointerAt_;
    if (beep_.sounding() && (due == 0 || beep_.endsAt() < due)) due = beep_.endsAt();
    return due;
}

void WindowPlatform::doChores() {
    beep_.settle();
    if (hidePointerAt_ != 0 && SDL_GetTicks64() >= hidePointerAt_) {
        SDL_ShowCursor(SDL_DISABLE);
        pointerShown_ = false;
        hidePointerAt_ = 0;
    }
}

// The one way down, from every orderly way out: the game's end, a signal,
// a close request, an exception, the destructor.
void WindowPlatform::close() {
    if (window_ == nullptr && renderer_ == nullptr) return;
    setEndRequestWake(nullptr);  // the watcher must not touch SDL from here on
    open_ = false;
    beep_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // A window another program destroyed is left to SDL: hiding it first,
    // as SDL does, would wait for ever for the server to unmap it.
    if (window_ && !windowGone_) SDL_DestroyWindow(window_);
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
    const bool resized = view_.place(letterbox(width, height));
    if (texture_ && !resized) {
        mustShow_ = true;
        return;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    const PictureArea& area = view_.area();
    if (area.width > 0 && area.height > 0)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.width,
                                     area.height);
    upload(kEveryRow);
    mustShow_ = true;
}

// Scales and uploads the output lines of the grid rows in `rows` (bit r-1
// for row r), one rectangle per run of neighbouring rows.
void WindowPlatform::upload(std::uint32_t rows) {
    if (texture_ == nullptr) return;
    const ChangedBands changed = view_.scale(rows);
    const int width = view_.area().width;
    for (int i = 0; i < changed.count; ++i) {
        const LineBand& band = changed.bands[static_cast<std::size_t>(i)];
        SDL_Rect rectangle{0, band.first, width, band.end - band.first};
        SDL_UpdateTexture(texture_, &rectangle, view_.line(band.first), width * static_cast<int>(sizeof(std::uint32_t)));
    }
}

void WindowPlatform::show() {
    mustShow_ = false;
    if (renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        const PictureArea& area = view_.area();
        SDL_Rect where{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    }
    SDL_RenderPresent(renderer_);
}

void WindowPlatform::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    takeEvents();  // a pending resize changes where the picture goes
    const std::uint32_t rows = view_.update(grid, scrolledRows);
    if (rows != 0) {
        upload(rows);
        mustShow_ = true;
    }
    if (mustShow_) show();
}

bool WindowPlatform::mustReturn(Waiting what) const {
    if (firstEndRequest() != 0 || closeRequested_) return true;
    return what == Waiting::ForKey && !keys_.empty();
}

void WindowPlatform::wait(Waiting what, int milliseconds) {
    if (!open_) return;
    takeEvents();
    if (mustReturn(what)) return;
    // Waiting for a key: until an event brings one, however long. Waiting for
    // the clock: until the deadline; keys that come meanwhile are queued and
    // the sleep goes on, so keys typed during a pause never make it spin.
    // A chore due meanwhile cuts the sleep short, and the wait goes on.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
    for (;;) {
        SDL_Event event;
        int got = 0;
        const Uint64 now = SDL_GetTicks64();
        if (what == Waiting::ForClock && now >= deadline) return;
        Uint64 until = what == Waiting::ForClock ? deadline : 0;
        if (const Uint64 chore = nextChore(); chore != 0 && (until == 0 || chore < until)) until = chore;
        if (until == 0) {
            got = SDL_WaitEvent(&event);
            if (!got) return;  // an error in the wait: let the caller look again
        } else {
            got = SDL_WaitEventTimeout(&event, static_cast<int>(until > now ? until - now : 0));
        }
        if (got) handle(event);
        takeEvents();
        if (mustReturn(what)) return;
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
    if (mustFitDesktop_ && open_) fitToDesktop();
    doChores();
    if (mustShow_ && open_ && window_ != nullptr) show();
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
        view_.place(PictureArea{});
        if (open_) fitToWindow();
        break;
    case SDL_SYSWMEVENT:
        // Another program destroyed the window: nothing is left to show the
        // game in, so it ends as on a close request.
        if (windowDestroyed(event, window_)) closeRequested_ = windowGone_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (!fullscreen_) showPointer(true);
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const Uint16 modifiers = event.key.keysym.mod;
        if (windowTogglesFullscreen(key, modifiers)) {
            if (open_ && !event.key.repeat) toggleFullscreen();
            break;
        }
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

int WindowPlatform::pendingSignal() { return firstEndRequest(); }

bool WindowPlatform::endRequested() { return closeRequested_; }

