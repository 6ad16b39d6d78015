// The results show left running for a whole day of virtual clock, started
// just before midnight so that the clock wraps early in the run. Every pause
// must still last about a second, the heap must not grow between the first
// hour and the end of the day, and ESC must still end the game.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/game.h"
#include "recording_display.h"
#include "results/results.h"

// The bytes the program holds on the heap. AddressSanitizer replaces
// malloc, and mallinfo2 then reports nothing, so a sanitized build asks the
// sanitizer's allocator instead; Windows' C library has no mallinfo2, and
// its heap is walked block by block.
#if defined(__SANITIZE_ADDRESS__)
#define AMORI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMORI_ASAN 1
#endif
#endif

#ifdef AMORI_ASAN
// The sanitizer runtime's own count (declared in sanitizer/allocator_interface.h,
// which g++ does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

std::size_t heapInUse() {
#if defined(AMORI_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    _HEAPINFO block{};
    std::size_t used = 0;
    while (_heapwalk(&block) == _HEAPOK)
        if (block._useflag == _USEDENTRY) used += block._size;
    return used;
#else
    return mallinfo2().uordblks;
#endif
}

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

class DayLongDisplay : public RecordingDisplay {
public:
    std::size_t heapAfterAnHour = 0, heapAfterADay = 0;
    bool sawAnHour = false, sawADay = false;

    void onPause() override {
        if (!sawAnHour && elapsedSeconds() >= kHour) {
            sawAnHour = true;
            heapAfterAnHour = heapInUse();
        }
        if (!sawADay && elapsedSeconds() >= kDay - 5) {
            sawADay = true;
            heapAfterADay = heapInUse();
        }
    }
};

TEST(ResultsShowLongRun, ADayAcrossMidnight) {
    DayLongDisplay display;
    display.keepScreens = false;
    display.setClock(kDay - 20);  // 23:59:40
    display.setClockLimit(kDay + 60);
    display.pressDuringPause("\x1b", kDay);

    Game game;
    game.console.display = &display;
    openDisplay(game.console);
    game.settings = {9, 9, 21};
    createLists(game);
    for (auto& line : game.coupleLines) line = "COPPIA";
    for (auto& line : game.menNames) line = "UOMO";
    for (auto& line : game.womenNames) line = "DONNA";

    bool ended = false;
    try {
        runResultsShow(game);
    } catch (const GameOver& over) {
        ended = true;
        EXPECT_EQ(over.status, 0);
    } catch (const ScriptEnded&) {
    }
    EXPECT_TRUE(ended) << "ESC after a day was not honoured";
    EXPECT_FALSE(display.isOpen());
    EXPECT_GE(display.elapsedSeconds(), kDay);
    EXPECT_LT(display.elapsedSeconds(), kDay + 2);
    // A day of pauses of about a second each.
    EXPECT_GT(display.pauseCount, 0.97 * kDay);
    EXPECT_LE(display.pauseCount, kDay);
    EXPECT_GE(display.shortestPause, 1.0);
    EXPECT_LE(display.longestPause, 1.03);
    ASSERT_TRUE(display.sawAnHour && display.sawADay);
    ASSERT_GT(display.heapAfterAnHour, 0u) << "the heap measure sees nothing, so it cannot see growth";
    EXPECT_EQ(display.heapAfterADay, display.heapAfterAnHour);
}

}  // namespace
