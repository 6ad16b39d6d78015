// The question draw at 21 questions out of 27, with nine men and nine women,
// side by side with a bare loop that only advances the generator as many
// steps as the draw consumes for the same seed: one serial chain of the
// generator. The draw breaks that chain, so the ratio of the two says how far
// below one chain it gets, on one thread, two, and all the machine has (the
// second argument; 0 for all). The bare loop comes twice: masked to 24 bits
// at every step, as the console's generator does, and masked once at the
// end, the honest floor of one chain. Every figure is the median of several
// repetitions.
//
// Seeds are generator states right after seeding (s * 256 for a 16-bit s):
//   4909  the slowest of all 65,536 (559,744 attempts, 482 million numbers),
//   11    close to the mean (85,865 attempts; the mean is 86,192).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/question_draw.h"

namespace {

constexpr int kQuestions = 21;
constexpr int kBankSize = 27;
constexpr int kPlayers = 9;
constexpr long kNumbersPerAttempt = kQuestions + 4L * kQuestions * (kQuestions - 1) / 2;

Game freshGame(std::uint32_t state) {
    Game game;
    game.bankSize = kBankSize;
    game.settings = GameSettings{kPlayers, kPlayers, kQuestions};
    for (int i = 0; i < kPlayers; ++i) {
        game.menNames.push_back("UOMO n." + numberText(i + 1));
        game.womenNames.push_back("DONNA n." + numberText(i + 1));
    }
    game.drawnQuestions.assign(kQuestions + 1, 0);
    game.console.randomState = state;
    return game;
}

void drawBench(benchmark::State& st) {
    const auto seedState = static_cast<std::uint32_t>(st.range(0)) << 8;
    DrawWorkers workers = machineWorkers();
    if (st.range(1) > 0) workers.threads = static_cast<int>(st.range(1));
    st.counters["threads"] = workers.threads;
    long attempts = 0;
    for (auto _ : st) {
        st.PauseTiming();
        Game game = freshGame(seedState);
        st.ResumeTiming();
        attempts = drawFromCurrentState(game, workers);
        benchmark::DoNotOptimize(game.console.randomState);
        benchmark::ClobberMemory();
    }
    st.counters["attempts"] = static_cast<double>(attempts);
    st.counters["numbers"] = static_cast<double>(attempts * kNumbersPerAttempt);
}

// How many generator steps the draw takes from this seed state.
long drawSteps(std::uint32_t seedState) {
    Game probe = freshGame(seedState);
    return drawFromCurrentState(probe, DrawWorkers{}) * kNumbersPerAttempt;
}

// The same number of generator steps as the draw takes from this seed, and
// nothing else.
void bareLoopBench(benchmark::State& st) {
    const auto seedState = static_cast<std::uint32_t>(st.range(0)) << 8;
    const long steps = drawSteps(seedState);
    for (auto _ : st) {
        std::uint32_t state = seedState;
        benchmark::DoNotOptimize(state);
        for (long i = 0; i < steps; ++i) state = randomStep(state) & kRandomMask;
        benchmark::DoNotOptimize(state);
    }
    st.counters["numbers"] = static_cast<double>(steps);
}

// The same, with the mask taken once at the end, as the draw itself does:
// only the low 24 bits matter and they never depend on the bits above.
void bareLoopMaskedOnceBench(benchmark::State& st) {
    const auto seedState = static_cast<std::uint32_t>(st.range(0)) << 8;
    const long steps = drawSteps(seedState);
    for (auto _ : st) {
        std::uint32_t state = seedState;
        benchmark::DoNotOptimize(state);
        for (long i = 0; i < steps; ++i) state = randomStep(state);
        state &= kRandomMask;
        benchmark::DoNotOptimize(state);
    }
    st.counters["numbers"] = static_cast<double>(steps);
}

}  // namespace

constexpr int kRepetitions = 9;

BENCHMARK(drawBench)
    ->ArgNames({"seed", "threads"})
    ->ArgsProduct({{4909, 11}, {1, 2, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(bareLoopBench)
    ->ArgName("seed")
    ->Arg(4909)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(bareLoopMaskedOnceBench)
    ->ArgName("seed")
    ->Arg(4909)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
