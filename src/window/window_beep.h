// The beep: a quarter of a second of an 800 Hz square wave through SDL
// audio. Beeps that come while one still sounds are dropped, so they never
// pile up into a long queue; with no audio device the beep is silence.
//
// Invariants: the audio device is open only while a beep sounds. SDL's
// audio thread keeps waking to feed the device for as long as it is open,
// paused or not, so the device is closed again once the tone has played
// (settle(), which the window's waits call by endsAt()), and a game that
// waits costs nothing again. The audio subsystem is started at the first
// beep (looking for a driver takes tens of milliseconds, which the start of
// the game need not wait for), once; it never fails loudly; after a failed
// start, or after close(), beep() does nothing.
#pragma once

#include <SDL.h>

#include <vector>

class WindowBeep {
public:
    void close();
    void beep();
    // True while a beep's device is open; it must be settled at endsAt()
    // (SDL's milliseconds), or at any moment after.
    bool sounding() const { return device_ != 0; }
    Uint64 endsAt() const { return endsAt_; }
    // Closes the device once its tone has played.
    void settle();
    // Bytes of tone still waiting to sound (0 without a device).
    Uint32 queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

private:
    bool start();
    bool openDevice();

    SDL_AudioDeviceID device_ = 0;
    bool started_ = false;  // the audio subsystem is up
    bool tried_ = false;
    bool deviceFailed_ = false;  // the device would not open once: no more tries
    int frequency_ = 0;     // samples a second of the tone made
    Uint64 endsAt_ = 0;
    std::vector<Sint16> tone_;
};

// A square wave of `hertz` at `sampleRate` samples a second, `samples`
// long, between +loudness and -loudness. The half periods are counted by
// a phase that advances by exactly 2 * hertz / sampleRate a sample, so the
// wave has that frequency at any rate, not the nearest whole number of
// samples per half period.
std::vector<Sint16> squareWave(int hertz, int sampleRate, int samples, Sint16 loudness);
