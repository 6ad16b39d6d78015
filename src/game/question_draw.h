// The question draw: seeds the generator from the clock, draws distinct
// questions and shuffles both name lists, then tosses the coin.
#pragma once

#include "game/draw_kernels.h"
#include "game/game.h"

// In the page the kernel runs in short calls: the browser first runs a
// module's functions as quickly compiled code and swaps in its optimised
// code only from a function's next call, so one long call would run the
// whole draw unoptimised.
#if defined(__EMSCRIPTEN__)
constexpr std::int64_t kAttemptsPerLaneRun = 1024;
#else
constexpr std::int64_t kAttemptsPerLaneRun = 0;
#endif

// How the draw shares out its work. The workers start and finish inside the
// draw, in one parallel region, so the game itself stays one thread.
struct DrawWorkers {
    int threads = 1;  // at most this many, the calling thread included
    // Each stretch of the exchanges takes at least this many random numbers
    // (a short draw has fewer stretches, and fewer workers when there are
    // fewer stretches than workers); the search for the accepted attempt
    // deals out blocks of minNumbersEach / 64 attempts.
    std::int64_t minNumbersEach = std::int64_t{1} << 18;
    DrawKernel kernel = bestDrawKernel();  // the portable one where this one is missing
    // At most this many attempts per lane in one run of the kernel (0: as
    // many as fit), so that even a short draw is split among lanes.
    std::int64_t attemptsPerLane = kAttemptsPerLaneRun;
};
// As many workers as the processors this process may run on (its CPU
// affinity), and the fastest kernel; one worker where the build has no
// threads.
DrawWorkers machineWorkers();

// Seeds the generator from the clock once, then draws as below.
void drawQuestions(Game& game);
// Draws from the generator as it stands: fills slots 1..N of the drawn
// questions (the list has its N + 1 slots already) with different bank
// numbers and reorders both name lists, one exchange per list for every pair
// of slots of every attempt. Returns the number of attempts made.
std::int64_t drawFromCurrentState(Game& game, DrawWorkers workers = machineWorkers());
// Runs the draw's search and exchanges over `attempts` attempts of the
// largest game on the workers given, and throws the result away: where code
// is first run unoptimised and swapped for optimised code only from a later
// call (the page), a draw after this one runs optimised code on every worker
// from its start.
void warmDraw(DrawWorkers workers, std::int64_t attempts);
// 0: the men are questioned first; 1: the women.
int tossCoin(Game& game);
