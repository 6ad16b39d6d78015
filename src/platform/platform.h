// The seam between the console and the outside world. The console owns the
// grid and every printing rule; a platform only shows a finished grid, hands
// over key texts, tells the time and rings the bell. Two implementations:
// the real terminal and a scripted one for tests.
#pragma once

#include <string>

#include "console/grid.h"

// What a waiting loop is waiting for, so a scripted platform knows whether to
// hand over a key or let the clock run.
enum class Waiting { ForKey, ForClock };

class Platform {
public:
    virtual ~Platform() = default;

    // Takes over the display; the grid starts blank.
    virtual void open() = 0;
    // Gives the display back as it was before open(); safe to call twice.
    virtual void close() = 0;
    // Shows the grid. scrolledRows counts the window scrolls since the last
    // call, a hint that lets a terminal scroll instead of repainting.
    virtual void present(const Grid& grid, int scrolledRows) = 0;
    // Called by the waiting loops between polls: yields the processor for a
    // few milliseconds at most.
    virtual void wait(Waiting what) = 0;
    // The oldest waiting key as its key text; false when none waits. Never blocks.
    virtual bool readKey(std::string& key) = 0;
    // The time of day in hundredths of a second since midnight.
    virtual long centisecondsSinceMidnight() = 0;
    virtual void beep() = 0;
    // A signal that asks the program to end (SIGTERM, SIGHUP, ...), or 0.
    virtual int pendingSignal() = 0;
};
