// The Windows console display: the grid in a screen buffer of the game's
// own, each cell its code page 437 glyph in Unicode in the PC colour, keys
// read with ReadConsoleInputW as PC key texts, the time of day and the bell.
//
// Invariants: one WinconDisplay per process. The game draws inside the
// part of the player's screen buffer that the console window shows; that
// part and everything else the game changes (the input mode, the colour
// table, the cursor) is saved by start() and put back by the one restore
// routine (wincon_restore.h), reached from close(), the destructor, exit()
// and std::terminate alike. Only the cells that changed since the last
// present are written. Waits sleep on the console's input handle and the
// end requests' event (host/win32/end_events.h) together.
#pragma once

#include <string>

#include "console/grid.h"
#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "start/start.h"
#include "wincon/wincon_windows.h"

class WinconDisplay : public Display {
public:
    WinconDisplay() = default;
    WinconDisplay(const WinconDisplay&) = delete;
    WinconDisplay& operator=(const WinconDisplay&) = delete;
    ~WinconDisplay() override;

    // Checks that standard input and output are a console of at least
    // 80 x 25 and saves what the game will change. On failure returns false
    // with a one-line reason, the console untouched.
    bool start(Complaint& refusal);

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override;

private:
    void takeInput();
    void followSize();
    void send(const Grid& grid, bool everything);

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE buffer_ = INVALID_HANDLE_VALUE;  // the player's screen buffer
    bool open_ = false;
    SHORT width_ = 0, height_ = 0;  // the visible part of the buffer
    SHORT windowLeft_ = -1, windowTop_ = -1;
    SHORT left_ = 0, top_ = 0;      // where the grid's first cell goes
    Grid shown_;                    // what the buffer shows
    Grid wanted_;                   // the grid last presented
    PcKeyBuffer keys_;
};
