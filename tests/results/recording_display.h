// A scripted display that notes every pause of the results and analysing
// screens. On those screens nothing but a one-second pause reads the
// keyboard, and each pause reads it exactly once, at its end: every key read
// marks the end of one pause. The note keeps the virtual time and, unless
// turned off for long runs, the screen shown during that pause.
#pragma once

#include <vector>

#include "console/grid.h"
#include "support/scripted_display.h"

struct PauseNote {
    double at;  // virtual seconds since the start
    Grid screen;
};

class RecordingDisplay : public ScriptedDisplay {
public:
    bool keepScreens = true;
    std::vector<PauseNote> pauses;
    long pauseCount = 0;
    double shortestPause = 1e9, longestPause = 0;

    bool readKey(std::string& key) override {
        const double now = elapsedSeconds();
        if (pauseCount > 0) {
            shortestPause = std::min(shortestPause, now - last_);
            longestPause = std::max(longestPause, now - last_);
        }
        last_ = now;
        ++pauseCount;
        if (keepScreens) pauses.push_back({now, screen()});
        onPause();
        return ScriptedDisplay::readKey(key);
    }

    // Hook for long runs, called at the end of every pause.
    virtual void onPause() {}

private:
    double last_ = 0;
};
