// The beep: a quarter of a second of an 800 Hz square wave through SDL
// audio. Beeps that come while one still sounds are dropped, so they never
// pile up into a long queue; with no audio device the beep is silence.
//
// Invariants: the audio device is opened at the first beep (looking for
// one takes tens of milliseconds, which the start of the game need not
// wait for), once: never fails loudly; after a failed attempt, or after
// close(), beep() does nothing.
#pragma once

#include <SDL.h>

#include <vector>

class WindowBeep {
public:
    void close();
    void beep();
    // Bytes of tone still waiting to sound (0 without a device).
    Uint32 queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

private:
    void open();

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    std::vector<Sint16> tone_;
};
