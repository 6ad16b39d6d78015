// The beep's square wave.
#include "wingdi/wingdi_beep.h"

std::vector<std::int16_t> squareTone(int hertz, int sampleRate, int samples, std::int16_t loudness) {
    std::vector<std::int16_t> wave(static_cast<std::size_t>(samples > 0 ? samples : 0));
    // The phase counts half periods in units of 1 / sampleRate: it steps by
    // 2 * hertz each sample, and each sampleRate of it is one half period.
    long long phase = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const bool high = (phase / sampleRate) % 2 == 0;
        wave[i] = high ? loudness : static_cast<std::int16_t>(-loudness);
        phase += 2LL * hertz;
    }
    return wave;
}
