// The draw's portable kernel, in plain C++: what every build can run, and the
// measure of the others. Two lanes, each its own stretch of attempts, are run
// in one loop, because each exchange waits for the one before it in the same
// list. The lists are small arrays of positions swapped in place.
#include <utility>

#include "game/draw_kernels.h"

namespace {

struct Lane {
    int men[9], women[9];
    std::uint32_t y;
};

// The exchanges of one pair of slots. The pair's four numbers are each one
// multiply-add from the pair's start, so the chain advances one multiply-add
// per pair rather than four.
inline void exchangePair(Lane& l, int menCount, int womenCount) {
    const std::uint32_t y1 = kPairStep1(l.y), y2 = kPairStep2(l.y), y3 = kPairStep3(l.y), y4 = kPairStep4(l.y);
    std::swap(l.men[times(y1, menCount)], l.men[times(y2, menCount)]);
    std::swap(l.women[times(y3, womenCount)], l.women[times(y4, womenCount)]);
    l.y = y4;
}

std::uint64_t packed(const int* positions, int count) {
    std::uint64_t out = kUnmoved;
    for (int i = 0; i < count; ++i)
        out = (out & ~(std::uint64_t{15} << (4 * i))) | (static_cast<std::uint64_t>(positions[i]) << (4 * i));
    return out;
}

}  // namespace

void portableExchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out) {
    // Locals, so that no exchange can be taken to change them.
    const int menCount = run.men, womenCount = run.women;
    const std::int64_t pairs = run.pairs;
    const Jump skip = run.skip;
    Lane lanes[2];
    for (int l = 0; l < 2; ++l) {
        for (int i = 0; i < 9; ++i) lanes[l].men[i] = lanes[l].women[i] = i;
        lanes[l].y = starts[l];
    }
    for (std::int64_t t = 0; t < count; ++t) {
        lanes[0].y = skip(lanes[0].y);
        lanes[1].y = skip(lanes[1].y);
        for (std::int64_t p = 0; p < pairs; ++p) {
            exchangePair(lanes[0], menCount, womenCount);
            exchangePair(lanes[1], menCount, womenCount);
        }
    }
    for (int l = 0; l < 2; ++l) out[l] = {packed(lanes[l].men, menCount), packed(lanes[l].women, womenCount)};
}

std::int64_t portableFirstAccepted(const QuestionSearch& search, std::uint32_t y, std::int64_t count) {
    const int bank = search.bankSize;
    for (std::int64_t t = 0; t < count; ++t, y = search.whole(y)) {
        bool repeated = false;
        if (bank <= 64) {
            std::uint64_t seen = 0;
            for (int k = 0; k < search.questions && !repeated; ++k) {
                const std::uint64_t bit = std::uint64_t{1} << times(search.toQuestion[k](y), bank);
                repeated = (seen & bit) != 0;
                seen |= bit;
            }
        } else {  // a bank too big for one word of bits: compare with those before
            for (int k = 0; k < search.questions && !repeated; ++k) {
                const int drawn = times(search.toQuestion[k](y), bank);
                for (int j = 0; j < k && !repeated; ++j) repeated = times(search.toQuestion[j](y), bank) == drawn;
            }
        }
        if (!repeated) return t;
    }
    return -1;
}
