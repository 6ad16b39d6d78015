// The beep: a quarter of a second of tone queued at a time, however fast
// beeps come; silence, and nothing said, where there is no audio device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/patience.h"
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
    // The tone sounds for a quarter of a second; a loaded machine's audio
    // thread may take longer to drain it.
    const auto deadline = std::chrono::steady_clock::now() + patience::patient(3s);
    while (beep.queuedBytes() != 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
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

namespace {

// One second of the beep's wave at rates that 1600 half periods do not
// divide: exactly 800 periods, each half period a whole number of samples
// next to rate / 1600, never drifting.
TEST(Beep, TheWaveIs800HertzAtAnyRate) {
    for (int rate : {44100, 48000, 22050, 11025, 8000, 96000}) {
        SCOPED_TRACE(rate);
        const std::vector<Sint16> wave = squareWave(800, rate, rate, 6000);
        ASSERT_EQ(wave.size(), static_cast<std::size_t>(rate));
        EXPECT_EQ(wave.front(), 6000);
        int halves = 1;
        int run = 1;
        const int shortest = rate / 1600, longest = (rate + 1599) / 1600;
        for (std::size_t i = 1; i < wave.size(); ++i) {
            ASSERT_TRUE(wave[i] == 6000 || wave[i] == -6000);
            if (wave[i] == wave[i - 1]) {
                ++run;
                continue;
            }
            EXPECT_TRUE(run == shortest || run == longest) << "a half period of " << run << " samples";
            run = 1;
            ++halves;
        }
        EXPECT_EQ(halves, 1600);  // 800 periods in the second
    }
}

}  // namespace
