// Saving the console as found, and giving it back.
#include "wincon/wincon_restore.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include "pixels/palette.h"

namespace {

// The state is gathered here by saveConsole(), altered on the console by takeConsole() and written
// back by restoreConsole(), which the exit and terminate hooks call too. Both handles are kept
// with it, since those hooks get no arguments.
struct Found {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    DWORD inputMode = 0, outputMode = 0;
    UINT inputCodePage = 0, outputCodePage = 0;
    CONSOLE_SCREEN_BUFFER_INFOEX buffer{};  // size, window, cursor, colours, colour table
    CONSOLE_CURSOR_INFO cursor{};
    bool haveCursor = false;
    std::vector<CHAR_INFO> cells;  // what the window showed
};

Found gFound;
// True from takeConsole() until the next restoreConsole(), so a restore with nothing taken returns
// without touching the console.
bool gTaken = false;
std::terminate_handler gNextTerminate = nullptr;

void restoreAtExit() { restoreConsole(); }

// A terminate handler must not return, so abort() stands behind the earlier handler, for when
// there is none or it comes back.
[[noreturn]] void restoreAndTerminate() {
    restoreConsole();
    if (gNextTerminate) gNextTerminate();
    std::abort();
}

// The window's edges are inclusive: Left 0 and Right 79 give 79 - 0 + 1 = 80 columns.
COORD sizeOf(const SMALL_RECT& window) {
    return COORD{static_cast<SHORT>(window.Right - window.Left + 1), static_cast<SHORT>(window.Bottom - window.Top + 1)};
}

bool sameColours(const CONSOLE_SCREEN_BUFFER_INFOEX& a, const CONSOLE_SCREEN_BUFFER_INFOEX& b) {
    for (int i = 0; i < 16; ++i)
        if (a.ColorTable[i] != b.ColorTable[i]) return false;
    return true;
}

// A buffer's colour table set, nothing else: the details are read back and
// set again, the window read inclusive of its last row and column but set
// exclusive of them.
void setColourTable(HANDLE output, const COLORREF (&table)[16]) {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(output, &info)) return;
    for (int i = 0; i < 16; ++i) info.ColorTable[i] = table[i];
    ++info.srWindow.Right;
    ++info.srWindow.Bottom;
    SetConsoleScreenBufferInfoEx(output, &info);
}

}  // namespace

// Everything is gathered in a local record first, so a failure on the way leaves the earlier
// gFound as it was.
bool saveConsole(HANDLE input, HANDLE output) {
    Found found;
    found.input = input;
    found.output = output;
    if (!GetConsoleMode(input, &found.inputMode) || !GetConsoleMode(output, &found.outputMode)) return false;
    found.inputCodePage = GetConsoleCP();
    found.outputCodePage = GetConsoleOutputCP();
    // The call fails unless cbSize holds the structure's size beforehand.
    found.buffer.cbSize = sizeof found.buffer;
    if (!GetConsoleScreenBufferInfoEx(output, &found.buffer)) return false;
    found.haveCursor = GetConsoleCursorInfo(output, &found.cursor) != 0;
    const COORD size = sizeOf(found.buffer.srWindow);
    found.cells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
    // A copy, because the read overwrites the rectangle it is given with the part it really read.
    SMALL_RECT window = found.buffer.srWindow;
    // Unreadable cells are no failure: the list stays empty and restoreConsole() then skips
    // writing them.
    if (found.cells.empty() || !ReadConsoleOutputW(output, found.cells.data(), size, COORD{0, 0}, &window))
        found.cells.clear();
    gFound = std::move(found);
    // Armed once per process: a second set_terminate() would hand back restoreAndTerminate itself,
    // which would then call itself without end.
    static bool armed = false;
    if (!armed) {
        armed = true;
        std::atexit(restoreAtExit);
        gNextTerminate = std::set_terminate(restoreAndTerminate);
    }
    return true;
}

// Needs a successful saveConsole() first, as the handles come from gFound.
void takeConsole(DWORD inputMode) {
    // Set before the first change, so that a way out taken halfway still restores.
    gTaken = true;
    // The PC's colours for the attributes 0 to 15.
    COLORREF table[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = kPcPalette[static_cast<std::size_t>(i)];
        // The palette has red in the high byte, a COLORREF in the low one: 0xAA5500 becomes
        // 0x0055AA.
        table[i] = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    setColourTable(gFound.output, table);
    // Even a hidden cursor needs a size from 1 to 100, so 25 serves when the found one could not
    // be read.
    const CONSOLE_CURSOR_INFO hidden{gFound.haveCursor ? gFound.cursor.dwSize : 25, FALSE};
    SetConsoleCursorInfo(gFound.output, &hidden);
    SetConsoleMode(gFound.input, inputMode);
}

void restoreConsole() {
    if (!gTaken) return;
    // Cleared before the work, so that close() followed by the exit hook restores only once.
    gTaken = false;
    const HANDLE output = gFound.output;
    CONSOLE_SCREEN_BUFFER_INFOEX now{};
    now.cbSize = sizeof now;
    const bool haveNow = GetConsoleScreenBufferInfoEx(output, &now) != 0;
    // Set only when changed: setting the details moves the window on some consoles.
    if (haveNow && !sameColours(now, gFound.buffer)) setColourTable(output, gFound.buffer.ColorTable);
    // The size goes back before the cells, whose saved coordinates refer to the buffer as it was
    // found.
    if (haveNow && (now.dwSize.X != gFound.buffer.dwSize.X || now.dwSize.Y != gFound.buffer.dwSize.Y))
        SetConsoleScreenBufferSize(output, gFound.buffer.dwSize);
    if (!gFound.cells.empty()) {
        SMALL_RECT window = gFound.buffer.srWindow;
        WriteConsoleOutputW(output, gFound.cells.data(), sizeOf(window), COORD{0, 0}, &window);
    }
    // The cells carry their own attributes; this one colours what is written afterwards.
    SetConsoleTextAttribute(output, gFound.buffer.wAttributes);
    SetConsoleCursorPosition(output, gFound.buffer.dwCursorPosition);
    if (gFound.haveCursor) SetConsoleCursorInfo(output, &gFound.cursor);
    SetConsoleMode(output, gFound.outputMode);
    SetConsoleMode(gFound.input, gFound.inputMode);
    if (GetConsoleCP() != gFound.inputCodePage) SetConsoleCP(gFound.inputCodePage);
    if (GetConsoleOutputCP() != gFound.outputCodePage) SetConsoleOutputCP(gFound.outputCodePage);
    // Keys typed for the game and never read would go to the shell.
    FlushConsoleInputBuffer(gFound.input);
}

SMALL_RECT foundWindow() { return gFound.buffer.srWindow; }
