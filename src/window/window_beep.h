// The beep: a quarter of a second of an 800 Hz square wave through SDL
// audio. Beeps that come while one still sounds are dropped, so they never
// pile up into a long queue; with no audio device the beep is silence.
//
// Invariants: open() never fails loudly; beep() after a failed open() or
// after close() does nothing.
#pragma once

#include <SDL.h>

#include <vector>

class WindowBeep {
public:
    void open();
    void close();
    void beep();

private:
    SDL_AudioDeviceID device_ = 0;
    std::vector<Sint16> tone_;
};
