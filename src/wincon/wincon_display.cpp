// The Windows console display.
//
// Invariants: the grid sits in the middle of the console window (at its
// top left corner when the window is smaller). shown_ is what the buffer
// holds inside the grid's place, so present() writes only the runs of
// cells that differ from it; a new size or place of the window clears the
// window and writes every cell.
#include "wincon/wincon_display.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/win32/end_events.h"
#include "wincon/wincon_cells.h"
#include "wincon/wincon_complaints.h"
#include "wincon/wincon_keys.h"
#include "wincon/wincon_restore.h"

namespace {

static_assert(kConsoleRightAlt == RIGHT_ALT_PRESSED && kConsoleLeftAlt == LEFT_ALT_PRESSED &&
                  kConsoleRightCtrl == RIGHT_CTRL_PRESSED && kConsoleLeftCtrl == LEFT_CTRL_PRESSED &&
                  kConsoleShift == SHIFT_PRESSED,
              "the console's control-key bits");
static_assert(sizeof(ConsoleCell) == sizeof(CHAR_INFO), "a console cell is a CHAR_INFO");

// Unchanged cells between two changed ones sent along rather than a second
// write started: a write costs a call into the console's host.
constexpr int kJoinGap = 8;

// Keys, resizes and nothing else: no mouse, no selection with the mouse
// (it would stop the game's output while it lasts), Ctrl+C as a key.
constexpr DWORD kGameInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

WinconDisplay::~WinconDisplay() { close(); }

bool WinconDisplay::start(Complaint& refusal) {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!isConsole(input_)) {
        refusal = {&kInputNotConsole, {}};
        return false;
    }
    if (!isConsole(output)) {
        refusal = {&kOutputNotConsole, {}};
        return false;
    }
    if (!saveConsole(input_, output)) {
        refusal = {&kConsoleStateUnknown, {}};
        return false;
    }
    const SMALL_RECT window = foundWindow();
    const int columns = window.Right - window.Left + 1, rows = window.Bottom - window.Top + 1;
    if (columns < kColumns || rows < kRows) {
        refusal = {&kConsoleTooSmall,
                   {std::to_string(columns), std::to_string(rows), std::to_string(kColumns), std::to_string(kRows)}};
        return false;
    }
    buffer_ = output;
    catchEndRequests();
    return true;
}

void WinconDisplay::open() {
    if (open_ || buffer_ == INVALID_HANDLE_VALUE) return;
    takeConsole(kGameInputMode);
    open_ = true;
    keys_.clear();
    width_ = height_ = 0;
    wanted_ = Grid{};
    followSize();
}

void WinconDisplay::close() {
    open_ = false;
    restoreConsole();
}

// The window's size, looked at before each present and after a resize
// event: a change makes the buffer at least as large again and the grid
// go to the middle, then every cell is written anew.
void WinconDisplay::followSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer_, &info)) return;
    const SHORT width = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    const SHORT height = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    if (width == width_ && height == height_ && info.srWindow.Left == windowLeft_ && info.srWindow.Top == windowTop_)
        return;
    width_ = width;
    height_ = height;
    windowLeft_ = info.srWindow.Left;
    windowTop_ = info.srWindow.Top;
    // A console that keeps its buffer as large as its window (a pseudo-
    // console's) may have shrunk it below the grid: it is made large enough.
    if (info.dwSize.X < kColumns || info.dwSize.Y < kRows)
        SetConsoleScreenBufferSize(buffer_, COORD{std::max<SHORT>(info.dwSize.X, kColumns), std::max<SHORT>(info.dwSize.Y, kRows)});
    left_ = static_cast<SHORT>(info.srWindow.Left + std::max(0, (width - kColumns) / 2));
    top_ = static_cast<SHORT>(info.srWindow.Top + std::max(0, (height - kRows) / 2));
    // The window black, then the grid where it now goes.
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
        DWORD done = 0;
        FillConsoleOutputCharacterW(buffer_, L' ', static_cast<DWORD>(width), COORD{info.srWindow.Left, y}, &done);
        FillConsoleOutputAttribute(buffer_, 7, static_cast<DWORD>(width), COORD{info.srWindow.Left, y}, &done);
    }
    send(wanted_, true);
}

// Writes the runs of cells that differ between shown_ and grid, or every
// cell; shown_ then is grid.
void WinconDisplay::send(const Grid& grid, bool everything) {
    std::vector<ConsoleRun> runs;
    if (everything) {
        for (int row = 1; row <= kRows; ++row) runs.push_back({row, 1, kColumns});
    } else {
        runs = changedRuns(shown_, grid, kJoinGap);
    }
    const std::vector<ConsoleCell> cells = consoleCells(grid);
    for (const ConsoleRun& run : runs) {
        const auto* first = reinterpret_cast<const CHAR_INFO*>(cells.data()) + (run.row - 1) * kColumns + (run.first - 1);
        SMALL_RECT where{static_cast<SHORT>(left_ + run.first - 1), static_cast<SHORT>(top_ + run.row - 1),
                         static_cast<SHORT>(left_ + run.last - 1), static_cast<SHORT>(top_ + run.row - 1)};
        WriteConsoleOutputW(buffer_, first, COORD{static_cast<SHORT>(run.last - run.first + 1), 1}, COORD{0, 0},
                            &where);
    }
    shown_ = grid;
}

void WinconDisplay::present(const Grid& grid, int) {
    if (!open_) return;
    takeInput();  // a resize waiting changes where the grid goes
    wanted_ = grid;
    followSize();
    send(grid, false);
}

void WinconDisplay::wait(Waiting what, int milliseconds) {
    if (!open_) return;
    // Waiting for a key: until input brings one, however long. Waiting for
    // the clock: until the deadline; keys typed meanwhile are queued and the
    // sleep goes on. An end request cuts either short.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(milliseconds, 0));
    for (;;) {
        takeInput();
        if (firstEndRequest() != 0) return;
        if (what == Waiting::ForKey && !keys_.empty()) return;
        DWORD timeout = INFINITE;
        if (what == Waiting::ForClock) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) return;
            timeout = static_cast<DWORD>(deadline - now);
        }
        const HANDLE handles[] = {input_, endRequestEvent()};
        const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, timeout);
        if (woke == WAIT_TIMEOUT) return;
        if (woke == WAIT_FAILED) {
            Sleep(std::min<DWORD>(timeout, 10));  // never spin on a handle gone bad
        }
    }
}

// Every input event waiting, without blocking: key presses queued as PC
// key texts, a resize followed.
void WinconDisplay::takeInput() {
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return;
        INPUT_RECORD records[64];
        DWORD got = 0;
        if (!ReadConsoleInputW(input_, records, 64, &got) || got == 0) return;
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& r = records[i];
            if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                if (open_) followSize();
                continue;
            }
            if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown) continue;
            const ConsoleKeyPress press{r.Event.KeyEvent.wVirtualKeyCode,
                                        static_cast<char16_t>(r.Event.KeyEvent.uChar.UnicodeChar),
                                        r.Event.KeyEvent.dwControlKeyState};
            const std::string text = consoleKeyText(press);
            for (WORD n = 0; n < std::max<WORD>(r.Event.KeyEvent.wRepeatCount, 1); ++n) keys_.push(text);
        }
    }
}

bool WinconDisplay::readKey(std::string& key) {
    takeInput();
    return keys_.pop(key);
}

long WinconDisplay::centisecondsSinceMidnight() { return localCentisecondsSinceMidnight(); }

// The console's bell: the system's own sound for it, as a terminal rings.
void WinconDisplay::beep() {
    if (!open_) return;
    DWORD written = 0;
    WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
}

int WinconDisplay::pendingSignal() { return firstEndRequest(); }
