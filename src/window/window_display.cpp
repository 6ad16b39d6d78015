// The window display on SDL2.
//
// Invariants: the picture is kept three times over, each derived from the
// one before: the view's picture (palette numbers, brought to each
// presented grid, which names the grid rows that changed), the view's
// scaled buffer (those rows' output lines, nearest neighbour, in
// 0xAARRGGBB; pixels/picture_view.h) and the streaming texture (only the
// changed bands uploaded). Showing draws black bars where
// the picture leaves room, then the texture 1:1 in its letterboxed place,
// and presents; it happens only when the grid changed or the window needs
// it (exposed, resized), and never before the first grid: the game's first
// frame is its title.
#include "window/window_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "host/host.h"
#include "pixels/glyph_square.h"
#include "window/window_complaints.h"
#include "window/window_keys.h"
#include "window/window_lost_display.h"
#include "window/window_wayland.h"
#include "window/window_x11.h"

namespace {

constexpr const char* kTitle = "AMORICOMPATIBILIMETRO";
// The pointer (the game uses no mouse) hides this long after it last moved.
constexpr Uint64 kPointerMilliseconds = 2000;
// The picture is shown again this long after the window was mapped or
// changed size (WindowDisplay::scheduleReshow).
constexpr Uint64 kReshowMilliseconds[] = {200, 1000};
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
    // The window's class on X11 and its app id on Wayland: the name of the
    // game's menu entry, so that a dock or a task bar ties the window to
    // it. SDL reads them from the environment as its video starts; set here,
    // before any thread (the signal watcher) could read the environment.
    static bool named = false;
    if (!named) {
        setenv("SDL_VIDEO_X11_WMCLASS", AMORI_APP_ID, 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", AMORI_APP_ID, 1);
        named = true;
    }
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    takeStartupId();
    catchEndRequests();
    // The signals are the watcher's; SDL must not install handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // On X11 the window's pixels go to the desktop as they are, not through
    // OpenGL (Wayland has no such way: there SDL's own renderer draws).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool onDriver(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, name) == 0;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL's drivers that open no window anyone can see.
bool showsNothing(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// SDL's video on a desktop: Wayland where WAYLAND_DISPLAY names a
// compositor (a Wayland session sets DISPLAY too, for XWayland, whose
// windows the compositor would stretch on a high-dpi screen), else X11
// where DISPLAY names a server; SDL's own choice only where SDL_VIDEODRIVER
// asks for one. Never SDL's drivers that show nothing (offscreen, dummy): a
// game nobody can see would wait for ever.
bool startVideo(Complaint& refusal) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (isSet("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            refusal = {&kNoWindowDisplay, {SDL_GetError()}};
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!showsNothing(driver)) return true;
        refusal = {&kDriverShowsNothing, {driver}};
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    refusal = {&kNoDesktop, {}};
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!isSet(variable)) continue;
        const bool wayland = variable[0] == 'W';
        if (std::string compositor; wayland && !waylandHasSeat(compositor)) {
            refusal = {&kNoSeat, {compositor}};
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland" : "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        refusal = {&kNoWindowDisplayOn, {variable, std::getenv(variable), SDL_GetError()}};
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

// The desktop's dpi on X11: its Xft.dpi where set (what desktops scale their
// own text by), else what SDL reads from the display; 0 when neither knows.
// Elsewhere 0: a Wayland compositor counts window sizes in its own scaled
// units and says by how much its output pixels are finer.
double desktopDpi(SDL_Window* window) {
    if (!onDriver("x11")) return 0;
    if (double dpi = desktopXftDpi(window); dpi > 0) return dpi;
    float diagonal = 0, horizontal = 0, vertical = 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0;
    return static_cast<double>(horizontal);
}

}  // namespace

WindowDisplay::~WindowDisplay() { close(); }

bool WindowDisplay::displayAvailable() {
    prepareSdl();
    // Left initialised: start() uses it, and it lives until the process ends.
    Complaint refusal;
    return startVideo(refusal);
}

bool WindowDisplay::start(bool fullscreen, Complaint& refusal) {
    prepareSdl();
    if (!startVideo(refusal)) {
        SDL_Quit();
        return false;
    }
    if (openWindow(fullscreen, refusal)) return true;
    // Wayland that gives the game no window to draw in (no OpenGL ES for
    // SDL's renderer there): X11 where DISPLAY names a server (XWayland),
    // unless SDL_VIDEODRIVER asked for Wayland.
    if (x11_ || !isSet("DISPLAY") || isSet("SDL_VIDEODRIVER")) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;  // the Wayland refusal says more
    return openWindow(fullscreen, refusal);
}

// The window and its renderer on the video driver started: false, with the
// reason and nothing left open, when they cannot be made.
bool WindowDisplay::openWindow(bool fullscreen, Complaint& refusal) {
    fullscreen_ = false;
    x11_ = onDriver("x11");
    installXErrorHandlers();
    watchForDestroyedWindow();
    SDL_Rect usable{0, 0, 1280, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    roomWidth_ = usable.w;
    roomHeight_ = usable.h;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Hidden until open(), made at once at the size of a plain desktop, so
    // that no resize follows it there; the desktop's dpi, which needs the
    // window to be read, changes it only on a high-dpi desktop.
    defaultWindowSize(roomWidth_, roomHeight_, 0, windowedWidth_, windowedHeight_);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth_,
                               windowedHeight_, flags);
    if (window_ != nullptr) {
        dpi_ = desktopDpi(window_);
        const int plainWidth = windowedWidth_;
        defaultWindowSize(roomWidth_, roomHeight_, dpi_, windowedWidth_, windowedHeight_);
        if (windowedWidth_ != plainWidth) {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        if (fullscreen) {
            // On X11 desktop-sized from the start, so the picture is right
            // even where no window manager acts on the request for full
            // screen. A Wayland compositor always acts on it, and the
            // window keeps its own size to come back to.
            if (x11_) {
                SDL_Rect desktop{0, 0, windowedWidth_, windowedHeight_};
                SDL_GetDisplayBounds(0, &desktop);
                SDL_SetWindowPosition(window_, desktop.x, desktop.y);
                SDL_SetWindowSize(window_, desktop.w, desktop.h);
            }
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            fullscreen_ = true;
        }
        markStartup(window_);
        // On X11 SDL's own renderer: the picture is already scaled, so
        // showing it is one plain copy, the same on every machine, with no
        // graphics driver to load. Wayland takes only pixels in buffers of
        // the compositor's kinds: there SDL's renderer of choice (OpenGL
        // ES, or its software one through a texture) copies them, 1:1 all
        // the same, into a buffer of the output's device pixels.
        if (x11_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        } else {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (renderer_ == nullptr) {
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
    }
    if (renderer_ == nullptr) {
        // SDL draws into no screen of 8 bits a pixel or fewer (a colour
        // map), not even on a surface of its own: say so plainly.
        const int depth = desktopDepth(window_);
        if (depth > 0 && depth <= 8)
            refusal = {&kTooFewColours, {std::to_string(1 << depth), std::to_string(depth)}};
        else
            refusal = {&kWindowCannotOpen, {SDL_GetError()}};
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

void WindowDisplay::open() {
    if (window_ == nullptr || open_) return;
    open_ = true;
    view_.clear();
    keys_.clear();
    SDL_ShowWindow(window_);
    completeStartup(window_);
    mustFitDesktop_ = !fullscreen_;
    SDL_StartTextInput();
    showPointer(!fullscreen_);
    // Nothing is drawn until the game presents its first grid: the title is
    // the window's first frame, with no black one before it.
    pictured_ = false;
    fitToWindow();
    scheduleReshow();
}

// Once the window is shown the window manager frames it, and the frame's
// size comes a moment later: looked at after each batch of events until it
// is known (never, without a window manager). Where the window and its
// frame would not fit in the usable area (a small desktop), the window
// takes the largest size that does, and the centre; back from full screen
// it takes the centre in any case.
void WindowDisplay::fitToDesktop() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right == 0) return;
    mustFitDesktop_ = false;
    if (fullscreen_) return;
    const bool fits = windowedWidth_ + left + right <= roomWidth_ && windowedHeight_ + top + bottom <= roomHeight_;
    if (fits && !mustCentre_) return;
    mustCentre_ = false;
    if (!fits) {
        defaultWindowSize(roomWidth_ - left - right, roomHeight_ - top - bottom, dpi_, windowedWidth_,
                          windowedHeight_);
        int minimumWidth = 0, minimumHeight = 0;
        minimumWindowSize(windowedWidth_, windowedHeight_, minimumWidth, minimumHeight);
        SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    }
    SDL_Rect usable{0, 0, roomWidth_, roomHeight_};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // SDL places the window's inside; its frame goes around that.
    SDL_SetWindowPosition(window_, usable.x + left + (roomWidth_ - left - right - windowedWidth_) / 2,
                          usable.y + top + (roomHeight_ - top - bottom - windowedHeight_) / 2);
}

// Alt+Enter and F11: full screen and back. On X11, without a window manager
// to act on the request the window is sized by hand, both ways, and back
// in a window it goes to the centre, then fits the desktop with its frame
// once the frame is known again (the window manager may have dropped it for
// full screen, or never framed a window started in full screen). A Wayland
// compositor places and sizes the window itself (a tiling one gives it its
// tile), from the size it had.
void WindowDisplay::toggleFullscreen() {
    if (!fullscreen_) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullscreen_ = true;
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        fullscreen_ = false;
        if (x11_) {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            mustFitDesktop_ = mustCentre_ = true;
        }
    }
    showPointer(!fullscreen_);
    scheduleReshow();
}

// A Wayland compositor puts windows in and out of full screen by itself
// too (its own key, a tiling layout): the game follows, so that F11 then
// goes the right way and the pointer hides only in full screen.
void WindowDisplay::followCompositorsFullScreen() {
    const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (now == fullscreen_) return;
    fullscreen_ = now;
    showPointer(!fullscreen_);
}

// Some compositing window managers drop what a window drew just after it
// was mapped or changed size, and send it no exposure: the picture is shown
// again a little later, twice, so that it never stays black.
void WindowDisplay::scheduleReshow() {
    reshowFrom_ = SDL_GetTicks64();
    reshows_ = 0;
}

Uint64 WindowDisplay::reshowDue() const {
    return reshows_ < std::size(kReshowMilliseconds) ? reshowFrom_ + kReshowMilliseconds[reshows_] : 0;
}

// The pointer over the picture: hidden for good in full screen; in a window
// shown while it moves and hidden a moment after.
void WindowDisplay::showPointer(bool shown) {
    if (shown != pointerShown_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointerShown_ = shown;
    hidePointerAt_ = shown ? SDL_GetTicks64() + kPointerMilliseconds : 0;
}

// When the next chore is due (SDL ticks), or 0 for none.
Uint64 WindowDisplay::nextChore() const {
    Uint64 due = hidePointerAt_;
    if (beep_.sounding() && (due == 0 || beep_.endsAt() < due)) due = beep_.endsAt();
    if (const Uint64 reshow = reshowDue(); reshow != 0 && (due == 0 || reshow < due)) due = reshow;
    return due;
}

void WindowDisplay::doChores() {
    beep_.settle();
    if (const Uint64 reshow = reshowDue(); reshow != 0 && SDL_GetTicks64() >= reshow) {
        ++reshows_;
        mustShow_ = true;
    }
    if (hidePointerAt_ != 0 && SDL_GetTicks64() >= hidePointerAt_) {
        SDL_ShowCursor(SDL_DISABLE);
        pointerShown_ = false;
        hidePointerAt_ = 0;
    }
}

// The one way down, from every orderly way out: the game's end, a signal,
// a close request, an exception, the destructor.
void WindowDisplay::close() {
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
void WindowDisplay::fitToWindow() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    outputWidth_ = width;
    outputHeight_ = height;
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
    // The picture is opaque: copied as it is, not blended by its alpha.
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    if (pictured_) upload(kEveryRow);
    mustShow_ = true;
}

// Scales and uploads the output lines of the grid rows in `rows` (bit r-1
// for row r), one rectangle per run of neighbouring rows.
void WindowDisplay::upload(std::uint32_t rows) {
    if (texture_ == nullptr) return;
    const ChangedBands changed = view_.scale(rows);
    const int width = view_.area().width;
    for (int i = 0; i < changed.count; ++i) {
        const LineBand& band = changed.bands[static_cast<std::size_t>(i)];
        SDL_Rect rectangle{0, band.first, width, band.end - band.first};
        SDL_UpdateTexture(texture_, &rectangle, view_.line(band.first), width * static_cast<int>(sizeof(std::uint32_t)));
    }
}

void WindowDisplay::show() {
    if (renderer_ == nullptr || !pictured_) return;
    mustShow_ = false;
    // Black bars only where the picture leaves room for them.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PictureArea& area = view_.area();
    if (texture_ == nullptr || area.width != width || area.height != height) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (texture_) {
        SDL_Rect where{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    }
    SDL_RenderPresent(renderer_);
}

void WindowDisplay::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    drainEvents();  // a pending resize changes where the picture goes
    std::uint32_t rows = view_.update(grid, scrolledRows);
    if (!pictured_) {
        // The texture holds nothing yet: every line, blank rows too.
        pictured_ = true;
        rows = kEveryRow;
    }
    if (rows != 0) {
        upload(rows);
        mustShow_ = true;
    }
    if (mustShow_) show();
}

bool WindowDisplay::mustReturn(Waiting what) const {
    if (firstEndRequest() != 0 || closeRequested_) return true;
    return what == Waiting::ForKey && !keys_.empty();
}

void WindowDisplay::wait(Waiting what, int milliseconds) {
    if (!open_) return;
    drainEvents();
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
            if (!got) {
                if (waylandConnectionLost(window_)) endForLostDisplay();
                return;  // an error in the wait: let the caller look again
            }
        } else {
            got = SDL_WaitEventTimeout(&event, static_cast<int>(until > now ? until - now : 0));
        }
        if (got) handle(event);
        drainEvents();
        if (mustReturn(what)) return;
    }
}

bool WindowDisplay::readKey(std::string& key) {
    drainEvents();
    return keys_.pop(key);
}

// Everything SDL has waiting, then the picture shown again if that needs it.
void WindowDisplay::drainEvents() {
    if (window_ == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (open_ && renderer_ != nullptr) {
        // The output's pixels changed without a resize (the window moved
        // to an output of another scale): the picture fits them anew.
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (width != outputWidth_ || height != outputHeight_) fitToWindow();
    }
    if (mustFitDesktop_ && open_) fitToDesktop();
    doChores();
    if (mustShow_ && open_ && window_ != nullptr) show();
}

void WindowDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // SDL asks to quit when the Wayland compositor is gone, too.
        if (waylandConnectionLost(window_)) endForLostDisplay();
        closeRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!x11_) followCompositorsFullScreen();
            if (open_) fitToWindow();
            scheduleReshow();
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

void WindowDisplay::queue(std::string key) {
    if (open_) keys_.push(std::move(key));
}

long WindowDisplay::centisecondsSinceMidnight() {
    return localCentisecondsSinceMidnight();
}

void WindowDisplay::beep() {
    if (open_) beep_.beep();
}

int WindowDisplay::pendingSignal() { return firstEndRequest(); }

bool WindowDisplay::endRequested() { return closeRequested_; }

