// Waiting for keys and for time. The loops yield to the platform between
// polls, so a waiting game costs next to nothing.
#include "game/waiting.h"

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr int kFlushPolls = 60;
}  // namespace

Text waitKey(Console& con) {
    Text key = pollKey(con);
    while (key.empty()) {
        waitBriefly(con, Waiting::ForKey);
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
        waitBriefly(con, Waiting::ForClock);
    }
    if (pollKey(con) == charText(27)) endProgram(con);
}
