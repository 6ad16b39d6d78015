// The beep's tone, and its device opened for each beep and closed after.
#include "window/window_beep.h"

#include "host/host.h"

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 250;
constexpr Sint16 kLoudness = 6000;  // about a fifth of full scale
// After the queue empties, the device's own buffer (1024 samples, 23 ms at
// 44.1 kHz) and the sound system's latency still have tone to play.
constexpr Uint64 kTailMilliseconds = 150;

}  // namespace

std::vector<Sint16> squareWave(int hertz, int sampleRate, int samples, Sint16 loudness) {
    std::vector<Sint16> wave(static_cast<std::size_t>(samples));
    // Half periods begun by sample i: floor(i * 2 * hertz / sampleRate).
    const long long step = 2LL * hertz;
    for (int i = 0; i < samples; ++i) {
        const long long halves = static_cast<long long>(i) * step / sampleRate;
        wave[static_cast<std::size_t>(i)] = halves % 2 == 0 ? loudness : static_cast<Sint16>(-loudness);
    }
    return wave;
}

// Sound libraries report a missing device on standard error; a missing
// device only means silence, so their messages are kept off it meanwhile.
bool WindowBeep::start() {
    tried_ = true;
    QuietStandardError quiet;
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return started_;
}

bool WindowBeep::openDevice() {
    QuietStandardError quiet;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    if (have.freq != frequency_ || tone_.empty()) {
        frequency_ = have.freq;
        tone_ = squareWave(kToneHertz, have.freq, have.freq * kToneMilliseconds / 1000, kLoudness);
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WindowBeep::close() {
    tried_ = true;  // no device once closed
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

void WindowBeep::beep() {
    if (!tried_) start();
    if (!started_) return;
    if (device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0) return;  // the last beep still sounds
    if (deviceFailed_) return;
    if (device_ == 0 && !openDevice()) {
        deviceFailed_ = true;  // no device to be had: silence from now on, not a new try each beep
        return;
    }
    SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(Sint16)));
    endsAt_ = SDL_GetTicks64() + kToneMilliseconds + kTailMilliseconds;
}

void WindowBeep::settle() {
    if (device_ == 0 || SDL_GetTicks64() < endsAt_) return;
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        endsAt_ = SDL_GetTicks64() + kTailMilliseconds;  // a slow device: look again later
        return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}
