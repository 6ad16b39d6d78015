// The question draw's kernel table, timed without a benchmark library, so
// that a Windows build (which has no Google Benchmark to link) prints the
// same table under wine as a Linux build does natively: for each kernel
// this processor runs, on one thread and on every thread of the machine,
// the median of five warm draws at 21 questions out of 27 with nine men
// and nine women, for a seed near the mean (11: 85,865 attempts) and the
// slowest seed (4909: 559,744 attempts), in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/draw_kernels.h"
#include "game/question_draw.h"

namespace {

constexpr int kQuestions = 21;
constexpr int kPlayers = 9;

Game freshGame(std::uint32_t state) {
    Game game;
    game.bankSize = 27;
    game.settings = GameSettings{kPlayers, kPlayers, kQuestions};
    for (int i = 0; i < kPlayers; ++i) {
        game.menNames.push_back("UOMO n." + numberText(i + 1));
        game.womenNames.push_back("DONNA n." + numberText(i + 1));
    }
    game.drawnQuestions.assign(kQuestions + 1, 0);
    game.console.randomState = state;
    return game;
}

double medianDraw(std::uint32_t state, const DrawWorkers& workers) {
    std::vector<double> times;
    for (int i = 0; i < 6; ++i) {
        Game game = freshGame(state);
        const auto start = std::chrono::steady_clock::now();
        drawFromCurrentState(game, workers);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0) times.push_back(ms);  // the first warms up
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const int all = machineWorkers().threads;
    std::printf("%-12s %7s %12s %12s\n", "kernel", "threads", "seed 11 ms", "seed 4909 ms");
    for (const DrawKernelInfo& kernel : drawKernels()) {
        if (!kernel.runsHere()) continue;
        for (int threads : {1, all}) {
            DrawWorkers workers = machineWorkers();
            workers.threads = threads;
            workers.kernel = kernel.id;
            std::printf("%-12s %7d %12.1f %12.1f\n", kernel.name, threads, medianDraw(11u << 8, workers),
                        medianDraw(4909u << 8, workers));
            std::fflush(stdout);
            if (all == 1) break;
        }
    }
    return 0;
}
