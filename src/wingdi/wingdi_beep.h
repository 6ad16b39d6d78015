// The beep: a quarter of a second of an 800 Hz square wave through the
// system's wave output. A beep that comes while one still sounds is
// dropped, so beeps never pile up; with no output device the beep is
// silence.
//
// Invariants: the device is open only while a tone plays: opened by
// beep(), closed by settle() once the tone is done (the window calls it
// at endsAt(), by a timer), so a waiting game holds no device and no
// thread of the system's audio. After close(), beep() does nothing.
#pragma once

#include <cstdint>
#include <vector>

class WingdiBeep {
public:
    WingdiBeep() = default;
    WingdiBeep(const WingdiBeep&) = delete;
    WingdiBeep& operator=(const WingdiBeep&) = delete;
    ~WingdiBeep() { close(); }

    // Starts the tone; false when it does not sound (no device, one playing).
    bool beep();
    // Closes the device once its tone has played; true while it still plays.
    bool settle();
    void close();
    // How many milliseconds a tone lasts, for the window's timer.
    static constexpr unsigned kMilliseconds = 250;

private:
    void* device_ = nullptr;  // the HWAVEOUT while a tone plays
    void* header_ = nullptr;  // its WAVEHDR
    bool closed_ = false;
    std::vector<std::int16_t> tone_;
};

// A square wave of `hertz` at `sampleRate` samples a second, `samples`
// long, between +loudness and -loudness: the half periods counted by a
// phase that advances by 2 * hertz / sampleRate a sample, so the wave has
// that frequency at any rate.
std::vector<std::int16_t> squareTone(int hertz, int sampleRate, int samples, std::int16_t loudness);
