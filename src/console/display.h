// The seam between the console and whatever shows the game. The console owns
// the grid and every printing rule; a display only shows a
// finished grid, hands over key texts, tells the time and rings the bell.
// Every display implements it: the terminal, the window, the web page, and a
// scripted one in the tests.
#pragma once

#include <string>

#include "console/grid.h"
#include "console/turn.h"

// What a waiting loop is waiting for.
enum class Waiting { ForKey, ForClock };

class Display {
public:
    virtual ~Display() = default;

    // Takes over the display; the grid starts blank.
    virtual void open() = 0;
    // Gives the display back as it was before open(); safe to call twice.
    virtual void close() = 0;
    // Shows the grid. scrolledRows counts the scrolls of rows 1 to 24 since the last
    // call, a hint that lets a display scroll instead of repainting.
    virtual void present(const Grid& grid, int scrolledRows) = 0;
    // Called by the waiting loops between polls; sleeps without using the
    // processor. Waiting for a key, it returns once a key waits (at once if
    // one waits already), or a signal or something else that needs the game
    // arrives. Waiting for the clock, it returns after about `milliseconds`,
    // or sooner for a signal; keys already waiting do not cut it short.
    virtual void wait(Waiting what, int milliseconds) = 0;
    // The oldest waiting key as its key text; false when none waits. Never blocks.
    virtual bool readKey(std::string& key) = 0;
    // The time of day in hundredths of a second since midnight.
    virtual long centisecondsSinceMidnight() = 0;
    virtual void beep() = 0;
    // A signal that asks the program to end (SIGTERM, SIGHUP, ...), or 0.
    virtual int pendingSignal() = 0;
    // True once the player asked the display itself to end the game (a
    // window's close button): the game ends as after ESC, with status 0.
    virtual bool endRequested() { return false; }
    // What the game waits for next (console/turn.h), for a display that
    // lets players elsewhere take part; the game's flow never waits on it.
    // Most displays ignore it.
    virtual void tell(const Turn& turn) { (void)turn; }
};
