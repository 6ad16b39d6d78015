// How long the end-to-end tests wait for what they poll for. Every such
// limit is the time a quiet machine needs, with room to spare, times one
// factor: AMORI_TEST_PATIENCE where it is a number from 1 up, else 3. The
// waits poll for their condition and return as soon as it holds, so a quiet
// machine finishes as fast whatever the factor, and only a loaded one (other
// builds and test runs beside it, a sanitizer build) uses the extra time.
// The factor scales waits for something to happen, never the bounds a test
// sets on how long the game itself may take.
#pragma once

#include <chrono>
#include <cstdlib>

namespace patience {

inline double factor() {
    static const double value = [] {
        const char* text = std::getenv("AMORI_TEST_PATIENCE");
        char* end = nullptr;
        const double given = text != nullptr ? std::strtod(text, &end) : 0.0;
        return end != text && end != nullptr && *end == '\0' && given >= 1.0 && given <= 1000.0 ? given : 3.0;
    }();
    return value;
}

// A wait's limit on this machine.
template <class Rep, class Period>
std::chrono::milliseconds patient(std::chrono::duration<Rep, Period> limit) {
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(quiet.count()) * factor()));
}

}  // namespace patience
