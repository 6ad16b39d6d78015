// The question draw and the coin toss.
//
// The rules: an attempt takes N random numbers for the question slots, then
// four for every pair of slots (two for a men's exchange, two for a women's);
// attempts are repeated whole, exchanges included, until the question numbers
// of one are all different. At 21 questions out of 27 an unlucky seed needs
// over half a million attempts, so the draw is not run as one long chain of
// the generator. It is done in three steps, and each gives exactly what the
// chain would:
//
// 1. Find the accepted attempt. Every attempt takes the same count of
//    numbers, N + 4 * N(N-1)/2, whatever it draws, and the generator is
//    affine (x -> a*x + c mod 2^24), so k steps are again one multiply-add:
//    the start of attempt t is known without the numbers before it. The
//    search jumps from attempt start to attempt start and reads only the
//    question numbers, in blocks of attempts searched side by side.
// 2. Work out the exchanges of every attempt up to the accepted one, in
//    stretches of consecutive attempts, each from its own jumped-to start,
//    and within a stretch one part per lane of the kernel. There are several
//    stretches for each worker, taken in turn by whichever worker is free, so
//    a worker that started late or shares its core with another program
//    holds the draw up by one short stretch at most.
//    Which positions an exchange swaps depends only on the random numbers,
//    never on the names, so a stretch's exchanges amount to a fixed
//    reordering of positions, found by applying them to 0, 1, 2, ...
// 3. Compose the stretches' reorderings in order and move the names once.
//    Composing reorderings is associative, so the result is the chain's
//    whatever the stretches were. The generator state after the draw is the
//    start of the attempt after the accepted one.
//
// Steps 1 and 2 share one parallel region: the workers start once, search,
// meet, and take their stretches; they allocate nothing, so no worker pays
// for a heap of its own.
#include "game/question_draw.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define AMORI_DRAW_THREADS 0  // a web build without threads
#else
#define AMORI_DRAW_THREADS 1
#include <system_error>
#include <thread>

#include "game/draw_meeting.h"
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// What every attempt looks like, in scaled states.
struct Attempts {
    int questions = 0, men = 0, women = 0, bankSize = 0;
    std::int64_t pairs = 0, numbersEach = 0;
    Jump whole;                       // from one attempt's start to the next
    std::vector<Jump> questionSteps;  // slot k: from the start to the number of question k + 1
    ExchangeRun run() const { return {men, women, pairs, scaledSteps(questions)}; }
    QuestionSearch search() const { return {questions, bankSize, questionSteps.data(), whole}; }
};

Attempts attemptsFor(const GameSettings& settings, int bankSize) {
    Attempts a;
    a.questions = settings.questionsPerPerson;
    a.men = settings.menCount;
    a.women = settings.womenCount;
    a.bankSize = bankSize;
    a.pairs = static_cast<std::int64_t>(a.questions) * (a.questions - 1) / 2;
    a.numbersEach = a.questions + 4 * a.pairs;
    a.whole = scaledSteps(a.numbersEach);
    for (int k = 1; k <= a.questions; ++k) a.questionSteps.push_back(scaledSteps(k));
    return a;
}

// The exchanges of attempts first .. first + count - 1 from the draw's scaled
// start y, as one reordering. The attempts are dealt to the kernel's lanes in
// equal stretches; what is left over when there are fewer than one per lane
// goes to as many lanes as it fills, the others running idle.
Reorder exchangesOf(const DrawKernelInfo& kernel, const Attempts& a, std::uint32_t y, std::int64_t first, std::int64_t count,
                    std::int64_t attemptsPerLane) {
    const ExchangeRun run = a.run();
    const std::int64_t lanes = kernel.lanes;
    std::uint32_t starts[kMaxLanes] = {};
    Reorder out[kMaxLanes];
    Reorder whole = kNothingMoved;
    for (std::int64_t t = first, end = first + count; t < end;) {
        std::int64_t each = std::max(std::int64_t{1}, (end - t) / lanes);
        if (attemptsPerLane > 0) each = std::min(each, attemptsPerLane);
        const std::int64_t used = std::min(lanes, (end - t) / each);
        const Jump toNextLane = scaledSteps(each * a.numbersEach);
        starts[0] = scaledSteps(t * a.numbersEach)(y);
        for (std::int64_t l = 1; l < used; ++l) starts[l] = toNextLane(starts[l - 1]);
        kernel.exchanges(run, starts, each, out);
        for (std::int64_t l = 0; l < used; ++l) whole = then(whole, out[l]);
        t += used * each;
    }
    return whole;
}

// Stretches for each worker: enough that the last ones to finish are short,
// few enough that a stretch's own start costs nothing beside its work.
constexpr std::int64_t kStretchesEach = 16;

// How many stretches the exchanges of `count` attempts are worth: each at
// least minNumbersEach random numbers long.
std::int64_t stretchesFor(const Attempts& a, std::int64_t count, const DrawWorkers& workers) {
    const std::int64_t byNumbers = workers.minNumbersEach > 0 ? count * a.numbersEach / workers.minNumbersEach : count;
    return std::clamp(std::min<std::int64_t>(workers.threads * kStretchesEach, byNumbers), std::int64_t{1},
                      std::max(count, std::int64_t{1}));
}

// How many workers the exchanges of `count` attempts are worth.
std::int64_t workersFor(const Attempts& a, std::int64_t count, const DrawWorkers& workers) {
    return std::min<std::int64_t>(workers.threads, stretchesFor(a, count, workers));
}

// Stretch k of `stretches` over `count` attempts.
Reorder stretch(const DrawKernelInfo& kernel, const Attempts& a, std::uint32_t y, std::int64_t count, std::int64_t k, std::int64_t stretches,
                std::int64_t attemptsPerLane) {
    const std::int64_t first = count * k / stretches, last = count * (k + 1) / stretches;
    return exchangesOf(kernel, a, y, first, last - first, attemptsPerLane);
}

// The draw's one parallel region. Unless the accepted attempt is known
// already, the workers take search blocks in order and stop at the first
// block that starts past the earliest accepted attempt found so far: every
// block before that one is searched whole, so the earliest found is the
// first. They meet; then each takes the next stretch of the exchanges not
// yet taken, until none is left. Each stretch's reordering has its own place,
// so the order they are composed in is the attempts' whoever worked them out.
struct Region {
    const DrawKernelInfo& kernel;
    const Attempts& a;
    std::uint32_t y;
    DrawWorkers workers;
    std::int64_t block;
    std::atomic<std::int64_t> nextBlock{1};
    std::atomic<std::int64_t> found;
    std::atomic<std::int64_t> nextStretch{0};
    std::vector<Reorder> parts;  // one per stretch, made before the workers start

    Region(const DrawKernelInfo& k, const Attempts& at, std::uint32_t start, DrawWorkers w, std::int64_t b, std::int64_t knownBefore)
        : kernel(k), a(at), y(start), workers(w), block(b), found(knownBefore),
          parts(static_cast<std::size_t>(std::max(w.threads, 1) * kStretchesEach)) {}

    void search() {
        const QuestionSearch s = a.search();
        for (;;) {
            const std::int64_t first = nextBlock.fetch_add(1) * block;
            if (first > found.load()) return;
            const std::int64_t inBlock = kernel.firstAccepted(s, scaledSteps(first * a.numbersEach)(y), block);
            if (inBlock >= 0) {
                const std::int64_t hit = first + inBlock;
                std::int64_t earliest = found.load();
                while (hit < earliest && !found.compare_exchange_weak(earliest, hit)) {
                }
                return;
            }
        }
    }

    // Stretches taken one at a time, once the accepted attempt is known.
    void exchanges() {
        const std::int64_t count = found.load() + 1, stretches = stretchesFor(a, count, workers);
        for (std::int64_t s = nextStretch.fetch_add(1); s < stretches; s = nextStretch.fetch_add(1))
            parts[static_cast<std::size_t>(s)] = stretch(kernel, a, y, count, s, stretches, workers.attemptsPerLane);
    }

    Reorder composed() const {
        Reorder whole = kNothingMoved;
        const std::int64_t stretches = stretchesFor(a, found.load() + 1, workers);
        for (std::int64_t s = 0; s < stretches; ++s) whole = then(whole, parts[static_cast<std::size_t>(s)]);
        return whole;
    }
};

constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();

// Runs the region on up to `threads` workers, the calling thread included.
void runRegion(Region& r, std::int64_t threads, bool searching) {
#if AMORI_DRAW_THREADS
    if (threads > 1) {
        DrawMeeting met(threads);
        auto work = [&r, &met, searching] {
            if (searching) r.search();
            met.arriveAndWait();
            r.exchanges();
        };
        // std::thread, not std::jthread, which the page's C++ library lacks;
        // the region allocates and throws nothing, so the joins below are
        // always reached.
        std::vector<std::thread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads - 1));
        for (std::int64_t k = 1; k < threads; ++k) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                met.arriveAndDrop();  // no thread to be had: one worker fewer
            }
        }
        work();
        for (std::thread& helper : helpers) helper.join();
        return;
    }
#else
    (void)threads;  // one thread, always
#endif
    if (searching) r.search();
    r.exchanges();
}

// Puts names[o nibble i] at slot i.
void reorder(std::vector<Text>& names, std::uint64_t o) {
    std::vector<Text> moved(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) moved[i] = std::move(names[(o >> (4 * i)) & 15]);
    names = std::move(moved);
}

int affinityWorkers() {
#if AMORI_DRAW_THREADS && defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
#if AMORI_DRAW_THREADS
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#else
    return 1;
#endif
}

}  // namespace

DrawWorkers machineWorkers() {
    DrawWorkers w;
    w.threads = affinityWorkers();
    return w;
}

void drawQuestions(Game& game) {
    seedRandom(game.console, static_cast<double>(secondsSinceMidnight(game.console)));
    drawFromCurrentState(game);
}

std::int64_t drawFromCurrentState(Game& game, DrawWorkers workers) {
    workers.threads = std::max(workers.threads, 1);
    const Attempts a = attemptsFor(game.settings, game.bankSize);
    const DrawKernelInfo& kernel = drawKernel(workers.kernel);
    const std::uint32_t start = scaled(game.console.randomState);

    // Most draws end in the first block of attempts, searched here alone.
    const std::int64_t block = std::max(std::int64_t{1}, workers.minNumbersEach / 64);
    const std::int64_t inFirst = kernel.firstAccepted(a.search(), start, block);
    Region region(kernel, a, start, workers, block, inFirst >= 0 ? inFirst : kNotFound);
    const std::int64_t threads = inFirst >= 0 ? workersFor(a, inFirst + 1, workers) : workers.threads;
    runRegion(region, threads, inFirst < 0);

    const std::int64_t before = region.found.load();
    const std::uint32_t accepted = scaledSteps(before * a.numbersEach)(start);
    for (int k = 1; k <= a.questions; ++k)
        game.drawnQuestions[static_cast<std::size_t>(k)] =
            times(a.questionSteps[static_cast<std::size_t>(k - 1)](accepted), a.bankSize) + 1;

    const Reorder o = region.composed();
    reorder(game.menNames, o.men);
    reorder(game.womenNames, o.women);
    game.console.randomState = unscaled(a.whole(accepted));
    return before + 1;
}

void warmDraw(DrawWorkers workers, std::int64_t attempts) {
    workers.threads = std::max(workers.threads, 1);
    attempts = std::max(attempts, std::int64_t{1});
    // Short search blocks and short stretches, as many of each as the draw
    // has stretches, so that every worker takes several of both.
    workers.minNumbersEach = 1;
    const std::int64_t block = std::max(std::int64_t{1}, attempts / (workers.threads * kStretchesEach));
    const Attempts a = attemptsFor(GameSettings{9, 9, 21}, 27);
    const DrawKernelInfo& kernel = drawKernel(workers.kernel);
    // A start whose first accepted attempt lies beyond half a million
    // attempts, so the search runs through every block it is given.
    const std::uint32_t start = scaled(4909u << 8);
    kernel.firstAccepted(a.search(), start, block);
    Region region(kernel, a, start, workers, block, attempts - 1);
    runRegion(region, workers.threads, true);
}

int tossCoin(Game& game) { return static_cast<int>(wholePart(static_cast<double>(nextRandom(game.console)) * 2)); }
