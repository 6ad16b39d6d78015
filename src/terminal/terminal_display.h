// The real terminal, on ncursesw: the grid on the alternate screen in code
// page 437 glyphs and the 16 PC colours, keys as PC key texts, the time of
// day, the bell, and signals turned into a request to end, a stop or a
// redraw.
//
// Invariants: one TerminalDisplay per process. Between open() and close()
// the terminal belongs to the game, except while the game is stopped (job
// control): every way out of the program (close, signals, an escaping
// exception, std::terminate, exit) goes through the one restore routine of
// terminal_signals.h, which gives the terminal back exactly as start() found
// it. A stop gives it back the same way; when continued in the foreground
// the game takes it again and draws the whole grid anew, since the grid is
// the truth and the terminal's memory of it is not. Every refusal of start()
// comes before the first byte is written.
#pragma once

#include <array>
#include <string>

#include "console/grid.h"
#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "start/start.h"
#include "terminal/terminal_screen.h"

struct screen;

class TerminalDisplay : public Display {
public:
    TerminalDisplay() = default;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;
    ~TerminalDisplay() override;

    // Checks that standard input and output are one terminal of a known type
    // and at least 80 x 25, installs the signal handlers and prepares ncurses.
    // On failure returns false with a one-line reason, the terminal untouched.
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
    bool startCurses(Complaint& refusal);
    void dropScreen();
    void readCapabilities();
    void serviceSignals();
    void suspend();
    void resume();
    void takeOver();
    void collectInput();
    void queueKeyCode(int key);
    void resized();
    void showNotice();
    void send(const std::string& bytes);

    ::screen* curses_ = nullptr;
    bool open_ = false;
    bool tooSmall_ = false;
    bool firstDraw_ = true;
    int erase_ = -1;  // the terminal's erase character
    std::array<std::string, 256> glyphs_;  // the UTF-8 drawn for each code
    TerminalCaps caps_;
    TerminalScreen screen_;  // what the terminal shows, and how to change it
    short notePair_ = 0;     // curses' colours for the too-small notice
    Grid shown_;            // the grid last presented
    PcKeyBuffer keys_;  // waiting keys, oldest first, as many as the PC's buffer holds
};
