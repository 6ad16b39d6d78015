// The inner loops of the question draw, one set per kind of processor: the
// exchanges of a stretch of attempts, and the search for an attempt whose
// questions all differ. Every kernel gives exactly the portable one's
// results; they differ only in how many lanes they run side by side and in
// the instructions they need. Which ones this processor runs is asked once.
#pragma once

#include <cstdint>
#include <span>

#include "game/draw_steps.h"

enum class DrawKernel { portable, sse41, avx2, avx512, avx512ifma, wasmSimd };

// A reordering of a group of at most nine: nibble i holds the position that
// slot i came from.
struct Reorder {
    std::uint64_t men, women;
};
constexpr std::uint64_t kUnmoved = 0x876543210u;
constexpr Reorder kNothingMoved{kUnmoved, kUnmoved};

// `later` applied after `earlier`: nibble i of the result is the nibble of
// `earlier` that nibble i of `later` names.
constexpr std::uint64_t thenOrder(std::uint64_t earlier, std::uint64_t later) {
    std::uint64_t out = 0;
    for (int i = 0; i < 9; ++i) out |= ((earlier >> (4 * ((later >> (4 * i)) & 15))) & 15) << (4 * i);
    return out;
}
constexpr Reorder then(Reorder earlier, Reorder later) {
    return {thenOrder(earlier.men, later.men), thenOrder(earlier.women, later.women)};
}

// What every attempt's exchanges are: the group sizes, the pairs of slots,
// and the jump past an attempt's question numbers to its first pair.
struct ExchangeRun {
    int men, women;
    std::int64_t pairs;
    Jump skip;
};

// What an attempt's questions are: jump k - 1 leads from the attempt's start
// to the number of question k; `whole` from one attempt's start to the next.
struct QuestionSearch {
    int questions, bankSize;
    const Jump* toQuestion;
    Jump whole;
};

constexpr int kMaxLanes = 32;

struct DrawKernelInfo {
    DrawKernel id;
    const char* name;
    int lanes;  // at most kMaxLanes
    bool (*runsHere)();
    // `count` attempts' exchanges in each lane, lane l from the scaled start
    // starts[l]; lane l's reordering in out[l].
    void (*exchanges)(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
    // The first of `count` attempts from the scaled start y whose questions
    // all differ, counted from 0; -1 when none does.
    std::int64_t (*firstAccepted)(const QuestionSearch& search, std::uint32_t y, std::int64_t count);
};

// Every kernel this build holds, the portable one first.
std::span<const DrawKernelInfo> drawKernels();
// The kernel for `id`, or the portable one where this build or processor
// lacks it.
const DrawKernelInfo& drawKernel(DrawKernel id);
// The fastest kernel this processor runs (the portable one in a build made
// to use it only).
DrawKernel bestDrawKernel();

// The kernels by processor, each defined in its own file.
void portableExchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
std::int64_t portableFirstAccepted(const QuestionSearch& search, std::uint32_t y, std::int64_t count);
