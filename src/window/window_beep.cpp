// The beep's tone, made once when the audio device opens.
#include "window/window_beep.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 250;
constexpr Sint16 kLoudness = 6000;  // about a fifth of full scale

// Sound libraries report a missing device on standard error; a missing
// device only means silence, so their messages are kept off it meanwhile.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

void WindowBeep::open() {
    tried_ = true;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio at all: silence
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    const int samples = have.freq * kToneMilliseconds / 1000;
    const int halfPeriod = have.freq / (2 * kToneHertz);
    tone_.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        tone_[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kLoudness : static_cast<Sint16>(-kLoudness);
    SDL_PauseAudioDevice(device_, 0);
}

void WindowBeep::close() {
    tried_ = true;  // no device once closed
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowBeep::beep() {
    if (!tried_) open();
    if (device_ == 0) return;
    if (SDL_GetQueuedAudioSize(device_) > 0) return;  // the last beep still sounds
    SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(Sint16)));
}
