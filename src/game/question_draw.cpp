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
//    stretches of consecutive attempts run side by side, each from its own
//    jumped-to start. Which positions an exchange swaps depends only on the
//    random numbers, never on the names, so a stretch's exchanges amount to a
//    fixed reordering of positions, found by applying them to 0, 1, 2, ...
// 3. Compose the stretches' reorderings in order and move the names once.
//    Composing reorderings is associative, so the result is the chain's
//    whatever the stretches were. The generator state after the draw is the
//    start of the attempt after the accepted one.
//
// Every number is scaled to a count in whole numbers, so nothing is rounded
// on the way. The console's number for the 24-bit state x is r = x / 2^24
// (its float holds that exactly: x has 24 bits), and a count M picks the
// whole part of r * M. The draw holds the state as y = x * 2^8, in
// the top 24 bits of a 32-bit word; then the 64-bit product y * M shifted
// right by 32 is x * M / 2^24 = r * M, cut to its whole part. A step keeps
// that form: a*y + c*2^8 = 2^8 * (a*x + c) mod 2^32, so the top 24 bits are
// the next state and no mask is needed.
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
#endif

namespace {

// k steps of the generator as one map x -> mul * x + add (mod 2^32; the low
// 24 bits are the generator's state).
struct Jump {
    std::uint32_t mul = 1, add = 0;
    constexpr std::uint32_t operator()(std::uint32_t x) const { return mul * x + add; }
};

// First `first`, then `then`.
constexpr Jump followedBy(Jump first, Jump then) { return {then.mul * first.mul, then.mul * first.add + then.add}; }

// count steps, by squaring: O(log count).
constexpr Jump stepsOf(long count) {
    Jump result, power{kRandomMultiplier, kRandomIncrement};
    for (; count > 0; count >>= 1) {
        if (count & 1) result = followedBy(result, power);
        power = followedBy(power, power);
    }
    return result;
}

// The draw keeps states scaled by 2^8 (y = x * 2^8 mod 2^32, see atop); the
// same steps on a scaled state keep the multiplier and scale the increment.
std::uint32_t scaled(std::uint32_t state) { return state << 8; }
std::uint32_t unscaled(std::uint32_t y) { return y >> 8; }
constexpr Jump scaledSteps(long count) {
    const Jump j = stepsOf(count);
    return {j.mul, j.add << 8};
}

// The whole part of r * count for the number r of the scaled state y.
inline int times(std::uint32_t y, int count) {
    return static_cast<int>((static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(count)) >> 32);
}

// What every attempt looks like, in scaled states.
struct Attempts {
    int questions = 0, men = 0, women = 0, bankSize = 0;
    long pairs = 0, numbersEach = 0;
    Jump whole;                       // from one attempt's start to the next
    Jump toExchanges;                 // from an attempt's start past its question numbers
    std::vector<Jump> questionSteps;  // slot k: from the start to the number of question k
};

Attempts attemptsFor(const GameSettings& settings, int bankSize) {
    Attempts a;
    a.questions = settings.questionsPerPerson;
    a.men = settings.menCount;
    a.women = settings.womenCount;
    a.bankSize = bankSize;
    a.pairs = static_cast<long>(a.questions) * (a.questions - 1) / 2;
    a.numbersEach = a.questions + 4 * a.pairs;
    a.whole = scaledSteps(a.numbersEach);
    a.toExchanges = scaledSteps(a.questions);
    for (int k = 1; k <= a.questions; ++k) a.questionSteps.push_back(scaledSteps(k));
    return a;
}

// Runs job(0) .. job(count - 1) side by side, job(0) on the calling thread;
// returns once all are done.
template <typename Job>
void sideBySide(long count, const Job& job) {
#if AMORI_DRAW_THREADS
    std::vector<std::jthread> helpers;
    for (long k = 1; k < count; ++k) {
        try {
            helpers.emplace_back(job, k);
        } catch (const std::system_error&) {
            job(k);  // no thread to be had: that one here
        }
    }
    job(0);
    // the helpers are joined as they go out of scope
#else
    for (long k = 0; k < count; ++k) job(k);
#endif
}

// Whether the attempt from the scaled start y draws different questions only.
bool acceptedFrom(const Attempts& a, std::uint32_t y, std::vector<std::uint64_t>& seen) {
    std::fill(seen.begin(), seen.end(), 0);
    for (const Jump& q : a.questionSteps) {
        const int question = times(q(y), a.bankSize);
        std::uint64_t& word = seen[static_cast<std::size_t>(question >> 6)];
        const std::uint64_t bit = std::uint64_t{1} << (question & 63);
        if (word & bit) return false;
        word |= bit;
    }
    return true;
}

// The first accepted attempt among `count` attempts from attempt `first`,
// whose scaled start is y; -1 when none is.
long firstAcceptedAmong(const Attempts& a, std::uint32_t y, long first, long count) {
    std::vector<std::uint64_t> seen(static_cast<std::size_t>(a.bankSize / 64 + 1));
    for (long t = first; t - first < count; ++t, y = a.whole(y))
        if (acceptedFrom(a, y, seen)) return t;
    return -1;
}

// Step 1: the number of attempts before the accepted one, from the scaled
// start y. The first block of attempts is searched here; most draws end in
// it. After it the workers take block after block in order and stop at the
// first block that starts past the earliest accepted attempt found so far:
// every block before that one is searched whole, so the earliest found is the
// first.
long attemptsBeforeAccepted(const Attempts& a, std::uint32_t y, DrawWorkers workers) {
    const long block = std::max(1L, workers.minNumbersEach / 64);
    const long inFirst = firstAcceptedAmong(a, y, 0, block);
    if (inFirst >= 0) return inFirst;
    std::atomic<long> nextBlock{1};
    std::atomic<long> found{std::numeric_limits<long>::max()};
    sideBySide(std::max(workers.threads, 1), [&](long) {
        for (;;) {
            const long first = nextBlock.fetch_add(1) * block;
            if (first > found.load()) return;
            const long hit = firstAcceptedAmong(a, scaledSteps(first * a.numbersEach)(y), first, block);
            if (hit >= 0) {
                long earliest = found.load();
                while (hit < earliest && !found.compare_exchange_weak(earliest, hit)) {
                }
                return;
            }
        }
    });
    return found.load();
}

// Positions after some exchanges, the men's first, then the women's: slot i
// of a group holds what stood at position order[i] of that group. One list
// for both, so the compiler keeps the two exchanges of a pair in one loop.
using Orders = std::vector<int>;

Orders identity(const Attempts& a) {
    Orders o;
    for (int i = 0; i < a.men; ++i) o.push_back(i);
    for (int i = 0; i < a.women; ++i) o.push_back(i);
    return o;
}

// `later` applied after `earlier`, group by group.
Orders then(const Attempts& a, const Orders& earlier, const Orders& later) {
    Orders out(later.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        const std::size_t groupStart = i < static_cast<std::size_t>(a.men) ? 0 : static_cast<std::size_t>(a.men);
        out[i] = earlier[groupStart + static_cast<std::size_t>(later[i])];
    }
    return out;
}

// One run of exchanges through consecutive attempts: its positions and the
// scaled state it has reached.
struct Lane {
    int* men;
    int* women;
    std::uint32_t y;
};

// The exchanges of one pair of slots. The pair's four numbers are each one
// multiply-add from the pair's start, so the generator's chain advances one
// multiply-add per pair rather than four. Those four jumps are known when
// compiling.
inline void exchangePair(Lane& l, int menCount, int womenCount) {
    constexpr Jump s1 = scaledSteps(1), s2 = scaledSteps(2), s3 = scaledSteps(3), s4 = scaledSteps(4);
    const std::uint32_t y1 = s1(l.y), y2 = s2(l.y), y3 = s3(l.y), y4 = s4(l.y);
    std::swap(l.men[times(y1, menCount)], l.men[times(y2, menCount)]);
    std::swap(l.women[times(y3, womenCount)], l.women[times(y4, womenCount)]);
    l.y = y4;
}

// Step 2, one stretch: the exchanges of `count` attempts from the scaled
// start y. Each exchange waits for the one before it in the same list, so the
// stretch runs as two halves side by side in one loop, on lists of their own,
// composed at the end.
Orders stretchOrders(const Attempts& a, std::uint32_t y, long count) {
    // Locals, so that no exchange can be taken to change them.
    const int menCount = a.men, womenCount = a.women;
    const long pairs = a.pairs;
    const Jump skip = a.toExchanges;
    const long half = count / 2;
    Orders first = identity(a), second = identity(a);
    Lane one{first.data(), first.data() + menCount, y};
    Lane two{second.data(), second.data() + menCount, scaledSteps(half * a.numbersEach)(y)};
    for (long t = 0; t < half; ++t) {
        one.y = skip(one.y);
        two.y = skip(two.y);
        for (long p = 0; p < pairs; ++p) {
            exchangePair(one, menCount, womenCount);
            exchangePair(two, menCount, womenCount);
        }
    }
    if (count % 2 != 0) {  // the odd attempt, at the end of the second half
        two.y = skip(two.y);
        for (long p = 0; p < pairs; ++p) exchangePair(two, menCount, womenCount);
    }
    return then(a, first, second);
}

// Steps 2 and 3: the exchanges of `count` attempts from the scaled start y,
// in stretches side by side, composed in order.
Orders allOrders(const Attempts& a, std::uint32_t y, long count, DrawWorkers workers) {
    const long byNumbers = workers.minNumbersEach > 0 ? count * a.numbersEach / workers.minNumbersEach : count;
    const long stretches = std::clamp(std::min<long>(workers.threads, byNumbers), 1L, std::max(count, 1L));
    std::vector<Orders> parts(static_cast<std::size_t>(stretches));
    sideBySide(stretches, [&a, &parts, y, count, stretches](long k) {
        const long first = count * k / stretches, last = count * (k + 1) / stretches;
        parts[static_cast<std::size_t>(k)] = stretchOrders(a, scaledSteps(first * a.numbersEach)(y), last - first);
    });
    Orders o = std::move(parts[0]);
    for (std::size_t k = 1; k < parts.size(); ++k) o = then(a, o, parts[k]);
    return o;
}

// Puts names[o[first + i]] at slot i: the group whose order starts at o[first].
void reorder(std::vector<Text>& names, const Orders& o, std::size_t first) {
    std::vector<Text> moved(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) moved[i] = std::move(names[static_cast<std::size_t>(o[first + i])]);
    names = std::move(moved);
}

}  // namespace

DrawWorkers machineWorkers() {
    DrawWorkers w;
#if AMORI_DRAW_THREADS
    w.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
    return w;
}

void drawQuestions(Game& game) {
    seedRandom(game.console, static_cast<double>(secondsSinceMidnight(game.console)));
    drawFromCurrentState(game);
}

long drawFromCurrentState(Game& game, DrawWorkers workers) {
    const Attempts a = attemptsFor(game.settings, game.bankSize);
    const std::uint32_t start = scaled(game.console.randomState);

    const long before = attemptsBeforeAccepted(a, start, workers);
    const std::uint32_t accepted = scaledSteps(before * a.numbersEach)(start);
    game.drawnQuestions.assign(static_cast<std::size_t>(a.questions + 1), 0);
    for (int k = 1; k <= a.questions; ++k)
        game.drawnQuestions[static_cast<std::size_t>(k)] =
            times(a.questionSteps[static_cast<std::size_t>(k - 1)](accepted), a.bankSize) + 1;

    const Orders o = allOrders(a, start, before + 1, workers);
    reorder(game.menNames, o, 0);
    reorder(game.womenNames, o, static_cast<std::size_t>(a.men));
    game.console.randomState = unscaled(a.whole(accepted));
    return before + 1;
}

int tossCoin(Game& game) { return static_cast<int>(wholePart(static_cast<double>(nextRandom(game.console)) * 2)); }
