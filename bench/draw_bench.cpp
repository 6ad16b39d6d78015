// The question draw at 21 questions out of 27, with nine men and nine women,
// side by side with a bare loop that only advances the generator as many
// steps as the draw consumes for the same seed: one serial chain of the
// generator. The draw breaks that chain, so the ratio of the two says how far
// below one chain it gets.
//
// drawBench: every kernel this processor runs (the kernel argument, see
// DrawKernel: 0 portable, 1 SSE4.1, 2 AVX2, 3 AVX-512, 4 AVX-512 with IFMA)
// on 1, 2, 4, 8 and all the process's processors (threads 0), warm: draw
// after draw in one process. Its counter xChain is the draw's time over the
// masked-once chain's, measured in the same run. coldDrawBench: the first
// draw of a fresh process (this program started again with --cold-draw),
// with the fastest kernel and the portable one, on one and on all
// processors. The bare loop comes twice: masked to 24 bits at every step, as
// the console's generator does, and masked once at the end, the honest floor
// of one chain. Every figure is the median of several repetitions.
//
// Seeds are generator states right after seeding (s * 256 for a 16-bit s):
//   4909  the slowest of all 65,536 (559,744 attempts, 482 million numbers),
//   11    close to the mean (85,865 attempts; the mean is 86,192).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "game/question_draw.h"

namespace {

constexpr int kQuestions = 21;
constexpr int kBankSize = 27;
constexpr int kPlayers = 9;
constexpr long kNumbersPerAttempt = kQuestions + 4L * kQuestions * (kQuestions - 1) / 2;
constexpr int kRepetitions = 7;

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

DrawWorkers workersFor(long threads, long kernel) {
    DrawWorkers workers = machineWorkers();
    if (threads > 0) workers.threads = static_cast<int>(threads);
    workers.kernel = static_cast<DrawKernel>(kernel);
    return workers;
}

bool runsHere(long kernel) {
    for (const DrawKernelInfo& k : drawKernels())
        if (k.id == static_cast<DrawKernel>(kernel)) return k.runsHere();
    return false;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// How many generator steps the draw takes from this seed state.
long drawSteps(std::uint32_t seedState) {
    Game probe = freshGame(seedState);
    return drawFromCurrentState(probe) * kNumbersPerAttempt;
}

std::uint32_t maskedOnceChain(std::uint32_t state, long steps) {
    benchmark::DoNotOptimize(state);
    for (long i = 0; i < steps; ++i) state = randomStep(state);
    state &= kRandomMask;
    benchmark::DoNotOptimize(state);
    return state;
}

// The masked-once chain for this seed, in milliseconds: the median of five,
// measured once per run.
double chainMilliseconds(std::uint32_t seedState) {
    static std::map<std::uint32_t, double> measured;
    auto found = measured.find(seedState);
    if (found != measured.end()) return found->second;
    const long steps = drawSteps(seedState);
    double times[5];
    for (double& t : times) {
        const auto start = std::chrono::steady_clock::now();
        maskedOnceChain(seedState, steps);
        t = millisecondsSince(start);
    }
    std::sort(std::begin(times), std::end(times));
    return measured[seedState] = times[2];
}

void drawBench(benchmark::State& st) {
    const auto seedState = static_cast<std::uint32_t>(st.range(0)) << 8;
    if (!runsHere(st.range(1))) {
        st.SkipWithError("not on this processor");
        return;
    }
    const DrawWorkers workers = workersFor(st.range(2), st.range(1));
    const double chain = chainMilliseconds(seedState);
    long attempts = 0;
    double ratio = 0;
    for (auto _ : st) {
        Game game = freshGame(seedState);
        const auto start = std::chrono::steady_clock::now();
        attempts = drawFromCurrentState(game, workers);
        const double ms = millisecondsSince(start);
        benchmark::DoNotOptimize(game.console.randomState);
        st.SetIterationTime(ms / 1000);
        ratio = ms / chain;
    }
    st.counters["threads"] = workers.threads;
    st.counters["attempts"] = static_cast<double>(attempts);
    st.counters["xChain"] = ratio;
}

// This program's own file, for starting it again.
std::string thisProgram() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("/proc/self/exe");
}

// The first draw of a fresh process, as that process measured it.
void coldDrawBench(benchmark::State& st) {
    const long kernel = st.range(1) < 0 ? static_cast<long>(bestDrawKernel()) : st.range(1);
    const std::string command = thisProgram() + " --cold-draw " + std::to_string(st.range(0)) + " " +
                                std::to_string(st.range(2)) + " " + std::to_string(kernel);
    const double chain = chainMilliseconds(static_cast<std::uint32_t>(st.range(0)) << 8);
    double ratio = 0;
    for (auto _ : st) {
        double ms = -1;
        if (FILE* child = popen(command.c_str(), "r")) {
            if (std::fscanf(child, "%lf", &ms) != 1) ms = -1;
            pclose(child);
        }
        if (ms < 0) {
            st.SkipWithError("the fresh process gave no time");
            return;
        }
        st.SetIterationTime(ms / 1000);
        ratio = ms / chain;
    }
    st.counters["kernel"] = static_cast<double>(kernel);
    st.counters["xChain"] = ratio;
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
    for (auto _ : st) maskedOnceChain(seedState, steps);
    st.counters["numbers"] = static_cast<double>(steps);
}

// --cold-draw seed threads kernel: one draw, its time in milliseconds.
int coldDraw(char** argv) {
    const auto seedState = static_cast<std::uint32_t>(std::atol(argv[2])) << 8;
    const DrawWorkers workers = workersFor(std::atol(argv[3]), std::atol(argv[4]));
    Game game = freshGame(seedState);
    const auto start = std::chrono::steady_clock::now();
    drawFromCurrentState(game, workers);
    std::printf("%.3f\n", millisecondsSince(start));
    return 0;
}

}  // namespace

BENCHMARK(bareLoopMaskedOnceBench)
    ->ArgName("seed")
    ->Arg(4909)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(bareLoopBench)
    ->ArgName("seed")
    ->Arg(4909)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(drawBench)
    ->ArgNames({"seed", "kernel", "threads"})
    ->ArgsProduct({{4909, 11}, {0, 1, 2, 3, 4}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
// kernel -1: the fastest this processor runs.
BENCHMARK(coldDrawBench)
    ->ArgNames({"seed", "kernel", "threads"})
    ->ArgsProduct({{4909}, {-1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--cold-draw") == 0) return coldDraw(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
