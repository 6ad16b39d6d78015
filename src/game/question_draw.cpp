// The question draw and the coin toss.
//
// Invariants: every random number comes from the console's one generator and
// is used in the order the draw defines: per attempt, one number per question
// slot, then four per pair of slots (two for a men's exchange, two for a
// women's). An attempt is repeated whole, exchanges included, until its
// question numbers are all different. Scaling a number r = k / 2^24 by a count
// M and rounding down is done as (k * M) >> 24, which is exactly the floor of
// r * M, so no floating point is involved.
//
// Speed: with 21 questions out of 27 an unlucky seed needs over half a million
// attempts. The loop therefore keeps the generator in a local, exchanges small
// index lists instead of names (the names are reordered once, at the end) and
// tests for duplicates with a stamp per question number while drawing.
#include "game/question_draw.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t kMultiplier = 16598013u;
constexpr std::uint32_t kIncrement = 12820163u;
constexpr std::uint32_t kStateMask = 0xFFFFFFu;

// One step of the generator. Only the low 24 bits of the state matter, and
// they do not depend on the bits above, so the mask is applied when a number
// is read rather than at every step.
inline std::uint32_t step(std::uint32_t state) { return state * kMultiplier + kIncrement; }

// The whole part of r * count, r being the number the state stands for.
inline int scaled(std::uint32_t state, int count) {
    return static_cast<int>((static_cast<std::uint64_t>(state & kStateMask) * static_cast<std::uint64_t>(count)) >> 24);
}

std::vector<int> identity(int count) {
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    return order;
}

// Puts names[order[i]] at slot i.
void reorder(std::vector<Text>& names, const std::vector<int>& order) {
    std::vector<Text> moved(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) moved[i] = std::move(names[order[i]]);
    names = std::move(moved);
}

}  // namespace

void drawQuestions(Game& game) {
    seedRandom(game.console, static_cast<double>(secondsSinceMidnight(game.console)));
    drawFromCurrentState(game);
}

long drawFromCurrentState(Game& game) {
    const int count = game.settings.questionsPerPerson;
    const int men = game.settings.menCount;
    const int women = game.settings.womenCount;
    const int bankSize = game.bankSize;
    const long pairs = static_cast<long>(count) * (count - 1) / 2;

    std::vector<int>& drawn = game.drawnQuestions;
    drawn.assign(count + 1, 0);
    std::vector<int> menOrder = identity(men);
    std::vector<int> womenOrder = identity(women);
    int* const menSlots = menOrder.data();
    int* const womenSlots = womenOrder.data();
    // stamp[q] == attempt: question q was already drawn in this attempt.
    std::vector<long> stamp(bankSize + 1, 0);

    std::uint32_t state = game.console.randomState;
    long attempt = 0;
    bool distinct = false;
    while (!distinct) {
        ++attempt;
        distinct = true;
        for (int k = 1; k <= count; ++k) {
            state = step(state);
            const int question = scaled(state, bankSize) + 1;
            drawn[k] = question;
            if (stamp[question] == attempt) distinct = false;
            stamp[question] = attempt;
        }
        for (long p = 0; p < pairs; ++p) {
            std::uint32_t a = step(state);
            std::uint32_t b = step(a);
            std::swap(menSlots[scaled(a, men)], menSlots[scaled(b, men)]);
            a = step(b);
            b = step(a);
            std::swap(womenSlots[scaled(a, women)], womenSlots[scaled(b, women)]);
            state = b;
        }
    }
    game.console.randomState = state & kStateMask;

    reorder(game.menNames, menOrder);
    reorder(game.womenNames, womenOrder);
    return attempt;
}

int tossCoin(Game& game) { return static_cast<int>(wholePart(static_cast<double>(nextRandom(game.console)) * 2)); }
