// The real terminal, on ncursesw: the grid on the alternate screen in code
// page 437 glyphs and the 16 PC colours, keys as PC key texts, the time of
// day, the bell, and signals turned into a request to end.
//
// Invariants: one TerminalPlatform per process. Between start() and close()
// the terminal belongs to the game; every way out of the program (close,
// signals, an escaping exception, std::terminate, exit) goes through one
// restore routine that gives the terminal back exactly as start() found it,
// and restoring twice is harmless. Signal handlers only set a flag, except
// for crashes and aborts, which restore at once with async-signal-safe calls.
#pragma once

#include <deque>
#include <string>

#include "console/grid.h"
#include "platform/platform.h"

struct screen;

class TerminalPlatform : public Platform {
public:
    TerminalPlatform() = default;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;
    ~TerminalPlatform() override;

    // Checks that standard input and output are one terminal of a known type
    // and at least 80 x 25, installs the signal handlers and prepares ncurses.
    // On failure returns false with a one-line reason, the terminal untouched.
    bool start(std::string& problem);

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override;

    // Ends the process by the signal sig with its default action, as if the
    // program had never caught it.
    [[noreturn]] static void reraise(int sig);

private:
    void dropScreen();
    void collectInput();
    void queue(std::string key);
    void takeChar(unsigned ch);
    void takeKeyCode(int key);
    void resized();
    void showNotice();
    void drawChanges();
    void scrollShown(int rows);

    ::screen* screen_ = nullptr;
    bool open_ = false;
    bool tooSmall_ = false;
    bool firstDraw_ = true;
    int top_ = 0;   // terminal row and column of the grid's top left cell
    int left_ = 0;
    int erase_ = -1;  // the terminal's erase character
    wchar_t glyph_[256] = {};    // the character drawn for each code
    short pair_[16] = {};        // the colour pair of each PC colour
    unsigned long attr_[16] = {};  // and its attributes (bold where colours are few)
    Grid wanted_;     // the grid last presented
    Grid drawn_;      // what the curses screen holds in the grid's area
    std::deque<std::string> keys_;
};
