// The generator's arithmetic as the question draw uses it: k steps as one
// multiply-add, and a random number scaled to a count in whole numbers.
//
// The console's number for the 24-bit state x is r = x / 2^24 (its float
// holds that exactly: x has 24 bits), and a count M picks the whole part of
// r * M. The draw holds the state as y = x * 2^8, in the top 24 bits of a
// 32-bit word; then the 64-bit product y * M shifted right by 32 is
// x * M / 2^24 = r * M, cut to its whole part. A step keeps that form:
// a*y + c*2^8 = 2^8 * (a*x + c) mod 2^32, so the top 24 bits are the next
// state and no mask is needed.
#pragma once

#include <cstdint>

#include "console/console.h"

// k steps of the generator as one map x -> mul * x + add (mod 2^32; the low
// 24 bits are the generator's state).
struct Jump {
    std::uint32_t mul = 1, add = 0;
    constexpr std::uint32_t operator()(std::uint32_t x) const { return mul * x + add; }
};

// First `first`, then `then`.
constexpr Jump followedBy(Jump first, Jump then) { return {then.mul * first.mul, then.mul * first.add + then.add}; }

// count steps, by squaring: O(log count).
constexpr Jump stepsOf(std::int64_t count) {
    Jump result, power{kRandomMultiplier, kRandomIncrement};
    for (; count > 0; count >>= 1) {
        if (count & 1) result = followedBy(result, power);
        power = followedBy(power, power);
    }
    return result;
}

// The same steps on a scaled state keep the multiplier and scale the
// increment.
constexpr std::uint32_t scaled(std::uint32_t state) { return state << 8; }
constexpr std::uint32_t unscaled(std::uint32_t y) { return y >> 8; }
constexpr Jump scaledSteps(std::int64_t count) {
    const Jump j = stepsOf(count);
    return {j.mul, j.add << 8};
}

// The whole part of r * count for the number r of the scaled state y.
constexpr int times(std::uint32_t y, int count) {
    return static_cast<int>((static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(count)) >> 32);
}

// The four numbers of one pair of slots, each one jump from the pair's start.
constexpr Jump kPairStep1 = scaledSteps(1), kPairStep2 = scaledSteps(2), kPairStep3 = scaledSteps(3),
               kPairStep4 = scaledSteps(4);
