// The beep: a quarter of a second of tone queued at a time, however fast
// beeps come; silence, and nothing said, where there is no audio device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "window/window_beep.h"

namespace {

using namespace std::chrono_literals;

// A quarter of a second of 16-bit mono samples at 44100 a second.
constexpr Uint32 kToneBytes = 44100 / 4 * 2;

TEST(Beep, BeepsThatComeFasterThanTheySoundDoNotPileUp) {
    // SDL's dummy driver plays in real time without sound hardware.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    WindowBeep beep;
    beep.beep();
    const Uint32 first = beep.queuedBytes();
    if (first == 0) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_LE(first, kToneBytes);
    EXPECT_GE(first, kToneBytes / 2);
    for (int i = 0; i < 20; ++i) beep.beep();
    EXPECT_LE(beep.queuedBytes(), kToneBytes);
    std::this_thread::sleep_for(400ms);  // the tone has sounded
    EXPECT_EQ(beep.queuedBytes(), 0u);
    beep.beep();
    EXPECT_GT(beep.queuedBytes(), 0u);
    beep.close();
    SDL_Quit();
}

TEST(Beep, NoAudioDeviceIsSilenceAndNoError) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    // Standard error into a pipe, to see that nothing is said there.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    WindowBeep beep;
    beep.beep();
    beep.beep();
    const Uint32 queued = beep.queuedBytes();
    beep.close();
    SDL_Quit();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(fds[1]);
    char buffer[256];
    const ssize_t said = read(fds[0], buffer, sizeof buffer);
    close(fds[0]);
    EXPECT_EQ(queued, 0u);
    EXPECT_EQ(said, 0);
}

}  // namespace
