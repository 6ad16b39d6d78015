// Waiting for keys and for time. The loops sleep in the display between
// polls, until a key arrives or the second is over, so a waiting game costs
// next to nothing.
#include "game/waiting.h"

#include "console/keys.h"

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr int kFlushPolls = 60;
}  // namespace

Text waitKey(Console& con) {
    Text key = pollKey(con);
    while (key.empty()) {
        waitOnDisplay(con, Waiting::ForKey);
        key = pollKey(con);
    }
    flushKeyboard(con);
    return key;
}

void flushKeyboard(Console& con) {
    while (!pollKey(con).empty()) {
    }
    for (int i = 0; i < kFlushPolls; ++i) pollKey(con);
}

void pauseOneSecond(Console& con) {
    double start = secondsSinceMidnight(con);
    for (;;) {
        double elapsed = secondsSinceMidnight(con) - start;
        if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock passed midnight
        if (elapsed >= 1) break;
        // Sleep for what is left of the second; the clock counts hundredths.
        waitOnDisplay(con, Waiting::ForClock, static_cast<int>((1 - elapsed) * 1000) + 1);
    }
    if (pollKey(con) == kEscKey) endProgram(con);
}
