// The Windows window display on GDI.
//
// Invariants: the picture view's scaled buffer is 0xAARRGGBB, which in
// memory is the blue, green, red and unused bytes of a top-down 32-bit DIB:
// it is copied as it is, band by band, one SetDIBitsToDevice a band, at the
// picture's place in the client area. The window is sized by the Linux
// window's rules (pixels/window_layout.h) from the work area of the
// desktop and the system's dpi, its frame added around the client area.
#include "wingdi/wingdi_display.h"

#include <algorithm>
#include <string>

#include "host/host.h"
#include "host/win32/end_events.h"
#include "pixels/window_layout.h"
#include "wingdi/wingdi_complaints.h"
#include "wingdi/wingdi_keys.h"

namespace {

constexpr const wchar_t* kClassName = L"AMORICOMPATIBILIMETRO";
constexpr const wchar_t* kTitle = L"AMORICOMPATIBILIMETRO";
constexpr int kIconResource = 1;  // the heart, in the program's resources
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
// The pointer (the game uses no mouse) hides this long after it last moved.
constexpr UINT kPointerMilliseconds = 2000;
constexpr UINT_PTR kPointerTimer = 1, kBeepTimer = 2;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* display = reinterpret_cast<WingdiDisplay*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (display == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return display->handle(window, message, wParam, lParam);
}

// The frame the system puts around a client area, as the sizes it adds.
SIZE frameOf(DWORD style) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

Complaint lastError() { return {&kGameWindowCannotOpen, {std::to_string(GetLastError())}}; }

}  // namespace

WingdiDisplay::~WingdiDisplay() { close(); }

bool WingdiDisplay::start(bool fullscreen, Complaint& refusal) {
    HDC screen = GetDC(nullptr);
    const int depth = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 0;
    const double dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (depth > 0 && depth <= 8) {
        refusal = {&kScreenTooFewColours, {std::to_string(1 << depth), std::to_string(depth)}};
        return false;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = windowProcedure;
    type.hInstance = instance;
    type.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    type.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.lpszClassName = kClassName;
    if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        refusal = lastError();
        return false;
    }
    RECT work{0, 0, 1280, 960};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const SIZE frame = frameOf(kWindowedStyle);
    int width = 0, height = 0;
    defaultWindowSize(work.right - work.left - frame.cx, work.bottom - work.top - frame.cy, dpi, width, height);
    const int outerWidth = width + frame.cx, outerHeight = height + frame.cy;
    window_ = CreateWindowExW(0, kClassName, kTitle, kWindowedStyle, work.left + (work.right - work.left - outerWidth) / 2,
                              work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth, outerHeight, nullptr,
                              nullptr, instance, this);
    if (window_ == nullptr) {
        refusal = lastError();
        return false;
    }
    catchEndRequests();
    windowed_.length = sizeof windowed_;
    if (fullscreen) toggleFullscreen();
    return true;
}

void WingdiDisplay::open() {
    if (window_ == nullptr || open_) return;
    open_ = true;
    keys_.clear();
    view_.clear();
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    fitToClient();
    UpdateWindow(window_);
    showPointer(!fullscreen_);
}

// The one way down, from every way out: the game's end, a request to end,
// a closed window, an exception, the destructor.
void WingdiDisplay::close() {
    open_ = false;
    beep_.close();
    if (window_ != nullptr) {
        HWND window = window_;
        window_ = nullptr;  // WM_DESTROY is ours, not a window destroyed behind the game's back
        DestroyWindow(window);
    }
}

// The client area's size changed, or the window was just shown: the
// picture gets its place, and every line anew when its size changed.
void WingdiDisplay::fitToClient() {
    RECT client{};
    GetClientRect(window_, &client);
    if (view_.place(letterbox(client.right - client.left, client.bottom - client.top))) view_.scale(kEveryRow);
    InvalidateRect(window_, nullptr, FALSE);
}

// Output lines [first, end) of the scaled picture, to their place.
void WingdiDisplay::copyLines(HDC dc, int first, int end) {
    const PictureArea& area = view_.area();
    if (area.width <= 0 || end <= first) return;
    BITMAPINFO bits{};
    bits.bmiHeader.biSize = sizeof bits.bmiHeader;
    bits.bmiHeader.biWidth = area.width;
    bits.bmiHeader.biHeight = -(end - first);  // top-down
    bits.bmiHeader.biPlanes = 1;
    bits.bmiHeader.biBitCount = 32;
    bits.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, area.x, area.y + first, static_cast<DWORD>(area.width), static_cast<DWORD>(end - first), 0, 0,
                      0, static_cast<UINT>(end - first), view_.line(first), &bits, DIB_RGB_COLORS);
}

// The black bars, then the picture.
void WingdiDisplay::paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    const PictureArea& area = view_.area();
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT bars[] = {{0, 0, client.right, area.y},
                         {0, area.y + area.height, client.right, client.bottom},
                         {0, area.y, area.x, area.y + area.height},
                         {area.x + area.width, area.y, client.right, area.y + area.height}};
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
    copyLines(dc, 0, area.height);
}

void WingdiDisplay::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    pump();  // a pending resize changes where the picture goes
    if (window_ == nullptr) return;
    const std::uint32_t rows = view_.update(grid, scrolledRows);
    if (rows == 0) return;
    const ChangedBands changed = view_.scale(rows);
    HDC dc = GetDC(window_);
    for (int i = 0; i < changed.count; ++i)
        copyLines(dc, changed.bands[static_cast<std::size_t>(i)].first, changed.bands[static_cast<std::size_t>(i)].end);
    ReleaseDC(window_, dc);
}

void WingdiDisplay::wait(Waiting what, int milliseconds) {
    if (!open_) return;
    // Waiting for a key: until a message brings one, however long. Waiting
    // for the clock: until the deadline; keys typed meanwhile are queued
    // and the sleep goes on. An end request or a close cuts either short.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(milliseconds, 0));
    for (;;) {
        pump();
        if (firstEndRequest() != 0 || closeRequested_) return;
        if (what == Waiting::ForKey && !keys_.empty()) return;
        DWORD timeout = INFINITE;
        if (what == Waiting::ForClock) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) return;
            timeout = static_cast<DWORD>(deadline - now);
        }
        const HANDLE ended = endRequestEvent();
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &ended, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_TIMEOUT && what == Waiting::ForClock) return;
        if (woke == WAIT_FAILED) Sleep(std::min<DWORD>(timeout, 10));  // never spin on a wait gone bad
    }
}

// Every message waiting for the game's thread, handled.
void WingdiDisplay::pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool WingdiDisplay::readKey(std::string& key) {
    pump();
    return keys_.pop(key);
}

LRESULT WingdiDisplay::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        closeRequested_ = true;  // the game ends as after ESC, then closes the window
        return 0;
    case WM_ENDSESSION:
        // The user logs off or the system shuts down: the game ends as a
        // console's game does then.
        if (wParam) requestEnd(endRequestOf(CTRL_LOGOFF_EVENT));
        return 0;
    case WM_DESTROY:
        // Destroyed behind the game's back: nothing is left to show the game
        // in, so it ends as on a close.
        if (window_ != nullptr) {
            window_ = nullptr;
            closeRequested_ = true;
        }
        return 0;
    case WM_SIZE:
        if (open_ && window_ != nullptr) fitToClient();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the bars are painted with the picture
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        HDC dc = BeginPaint(window, &paintStruct);
        if (open_) paint(dc);
        EndPaint(window, &paintStruct);
        return 0;
    }
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        RECT work{0, 0, 1280, 960};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const SIZE frame = frameOf(kWindowedStyle);
        int width = 0, height = 0, smallestWidth = 0, smallestHeight = 0;
        defaultWindowSize(work.right - work.left - frame.cx, work.bottom - work.top - frame.cy, 96, width, height);
        minimumWindowSize(width, height, smallestWidth, smallestHeight);
        limits->ptMinTrackSize = POINT{smallestWidth + frame.cx, smallestHeight + frame.cy};
        return 0;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+F4 is the system's way to close, which ends the game as ESC.
        if (message == WM_SYSKEYDOWN && wParam == VK_F4) break;
        keyDown(wParam, message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0, (lParam & (1L << 30)) != 0);
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0;  // no window menu from Alt or F10, no beep for Alt with a key
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_CHAR:
        // A lone half of a surrogate pair types nothing the PC has.
        if (wParam < 0xD800 || wParam >= 0xE000) queue(windowCharText(static_cast<char32_t>(wParam)));
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && !pointerShown_) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        // The system also says the pointer moved when only the window did.
        if (lParam != lastPointer_) {
            lastPointer_ = lParam;
            if (!fullscreen_) showPointer(true);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kPointerTimer) {
            KillTimer(window, kPointerTimer);
            showPointer(false);
        } else if (wParam == kBeepTimer && !beep_.settle()) {
            KillTimer(window, kBeepTimer);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A key held down repeats as the game's key, but toggles full screen once.
void WingdiDisplay::keyDown(WPARAM key, bool alt, bool repeated) {
    const WindowModifiers held{GetKeyState(VK_CONTROL) < 0, alt, GetKeyState(VK_SHIFT) < 0};
    const auto virtualKey = static_cast<std::uint16_t>(key);
    if (windowTogglesFullscreen(virtualKey, held)) {
        if (open_ && !repeated) toggleFullscreen();
        return;
    }
    queue(windowKeyDownText(virtualKey, held));
}

void WingdiDisplay::queue(std::string key) {
    if (open_) keys_.push(std::move(key));
}

// F11 and Alt+Enter: the whole monitor without a frame, and back to the
// window as it was.
void WingdiDisplay::toggleFullscreen() {
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (!fullscreen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetWindowPlacement(window_, &windowed_) ||
            !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
            return;
        SetWindowLongPtrW(window_, GWL_STYLE, style & ~static_cast<LONG_PTR>(kWindowedStyle));
        const RECT& r = monitor.rcMonitor;
        SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = true;
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, style | static_cast<LONG_PTR>(kWindowedStyle));
        SetWindowPlacement(window_, &windowed_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = false;
    }
    if (open_) showPointer(!fullscreen_);
}

// The pointer over the picture: hidden for good in full screen; in a window
// shown while it moves and hidden a moment after.
void WingdiDisplay::showPointer(bool shown) {
    if (window_ == nullptr) return;
    if (shown != pointerShown_) {
        pointerShown_ = shown;
        POINT at{};
        RECT client{};
        GetCursorPos(&at);
        ScreenToClient(window_, &at);
        GetClientRect(window_, &client);
        if (PtInRect(&client, at)) SetCursor(shown ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
    }
    if (shown)
        SetTimer(window_, kPointerTimer, kPointerMilliseconds, nullptr);
    else
        KillTimer(window_, kPointerTimer);
}

long WingdiDisplay::centisecondsSinceMidnight() { return localCentisecondsSinceMidnight(); }

void WingdiDisplay::beep() {
    if (open_ && window_ != nullptr && beep_.beep()) SetTimer(window_, kBeepTimer, WingdiBeep::kMilliseconds, nullptr);
}

int WingdiDisplay::pendingSignal() { return firstEndRequest(); }

bool WingdiDisplay::endRequested() { return closeRequested_; }
