// The draw's AVX2 kernel: the AVX-512 kernel's nibble exchanges (see there)
// in four 64-bit lanes a register.
#include "game/draw_kernels_x86.h"

#if AMORI_DRAW_X86

#include <immintrin.h>

namespace {

// Runs the draw's exchanges and its question search with each 64-bit lane stepping its own
// generator state. The exchange kernel turns states into nibble shifts that swap slots inside
// packed reorderings. The search keeps a mask of drawn questions per lane and returns the first
// attempt without a repeat, or -1.
constexpr int kAvx2Regs = kAvx2Lanes / 4;  // registers of four lanes, interleaved

// The sum stays unmasked: the multiply reads only the low 32 bits of each lane, so leftovers above
// them never reach a later step.
AMORI_AVX2 AMORI_INLINE __m256i step256(__m256i y, __m256i mul, __m256i add) {
    return _mm256_add_epi64(_mm256_mul_epu32(y, mul), add);
}
// The product's high half is the slot: y = 0x80000000 with count 9 gives slot 4, shift 16. A
// single right shift by 30 would keep two fraction bits.
AMORI_AVX2 AMORI_INLINE __m256i nibbleShift256(__m256i y, __m256i count) {
    return _mm256_slli_epi64(_mm256_srli_epi64(_mm256_mul_epu32(y, count), 32), 2);
}
// With p = 0x3210, sa = 0 and sb = 8, d is 2 and p becomes 0x3012. Equal shifts give d = 0 and
// leave p unchanged.
AMORI_AVX2 AMORI_INLINE __m256i exchange256(__m256i p, __m256i sa, __m256i sb, __m256i nibble) {
    const __m256i d = _mm256_and_si256(_mm256_xor_si256(_mm256_srlv_epi64(p, sa), _mm256_srlv_epi64(p, sb)), nibble);
    return _mm256_xor_si256(p, _mm256_or_si256(_mm256_sllv_epi64(d, sa), _mm256_sllv_epi64(d, sb)));
}
AMORI_AVX2 AMORI_INLINE __m256i wide256(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
AMORI_AVX2 AMORI_INLINE __m256i lanes256(const std::uint32_t* starts) {
    return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(starts)));
}

}  // namespace

AMORI_AVX2 void avx2Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out) {
    const __m256i a1 = wide256(kPairStep1.mul), c1 = wide256(kPairStep1.add), a2 = wide256(kPairStep2.mul),
                  c2 = wide256(kPairStep2.add), a3 = wide256(kPairStep3.mul), c3 = wide256(kPairStep3.add),
                  a4 = wide256(kPairStep4.mul), c4 = wide256(kPairStep4.add);
    const __m256i skipMul = wide256(run.skip.mul), skipAdd = wide256(run.skip.add);
    const __m256i men = wide256(static_cast<std::uint64_t>(run.men)),
                  women = wide256(static_cast<std::uint64_t>(run.women)), nibble = wide256(15);
    const std::int64_t pairs = run.pairs;
    __m256i y[kAvx2Regs], pm[kAvx2Regs], pw[kAvx2Regs];
    for (int r = 0; r < kAvx2Regs; ++r) {
        y[r] = lanes256(starts + 4 * r);
        pm[r] = pw[r] = wide256(kUnmoved);
    }
    for (std::int64_t t = 0; t < count; ++t) {
        // One skip opens each attempt; pm and pw are not reset, so the exchanges of all count
        // attempts accumulate.
        for (int r = 0; r < kAvx2Regs; ++r) y[r] = step256(y[r], skipMul, skipAdd);
        for (std::int64_t p = 0; p < pairs; ++p) {
            for (int r = 0; r < kAvx2Regs; ++r) {
                const __m256i y1 = step256(y[r], a1, c1), y2 = step256(y[r], a2, c2), y3 = step256(y[r], a3, c3);
                // Must follow y1 to y3, which need the old state; the new state doubles as the
                // pair's fourth number.
                y[r] = step256(y[r], a4, c4);
                pm[r] = exchange256(pm[r], nibbleShift256(y1, men), nibbleShift256(y2, men), nibble);
                pw[r] = exchange256(pw[r], nibbleShift256(y3, women), nibbleShift256(y[r], women), nibble);
            }
        }
    }
    alignas(32) std::uint64_t m[4], w[4];
    for (int r = 0; r < kAvx2Regs; ++r) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(m), pm[r]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w), pw[r]);
        for (int l = 0; l < 4; ++l) out[4 * r + l] = {m[l], w[l]};
    }
}

AMORI_AVX2 std::int64_t avx2FirstAccepted(const QuestionSearch& s, std::uint32_t y, std::int64_t count) {
    // A lane shift of 64 or more yields zero, so such a question would never be marked as seen.
    if (s.bankSize > 64) return portableFirstAccepted(s, y, count);
    alignas(16) std::uint32_t starts[4];
    for (int l = 0; l < 4; ++l, y = s.whole(y)) starts[l] = y;
    Jump four = s.whole;
    // Two doublings make the one-attempt jump a four-attempt one.
    for (int d = 0; d < 2; ++d) four = followedBy(four, four);
    const __m256i fourMul = wide256(four.mul), fourAdd = wide256(four.add);
    const __m256i bank = wide256(static_cast<std::uint64_t>(s.bankSize)), one = wide256(1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i ys = lanes256(starts);
    for (std::int64_t t = 0; t < count; t += 4, ys = step256(ys, fourMul, fourAdd)) {
        __m256i seen = zero;
        unsigned repeated = 0;
        for (int k = 0; k < s.questions && repeated != 0xF; ++k) {
            const __m256i q = _mm256_srli_epi64(
                _mm256_mul_epu32(step256(ys, wide256(s.toQuestion[k].mul), wide256(s.toQuestion[k].add)), bank), 32);
            const __m256i bit = _mm256_sllv_epi64(one, q);
            const __m256i fresh = _mm256_cmpeq_epi64(_mm256_and_si256(seen, bit), zero);
            // Fresh lanes are all ones, so their sign bits are collected and inverted to flag
            // repeats.
            repeated |= ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(fresh))) & 0xFu;
            seen = _mm256_or_si256(seen, bit);
        }
        // With count 6, the group at t = 4 keeps two lanes; the others lie past the end.
        const std::int64_t inRange = count - t < 4 ? count - t : 4;
        const unsigned accepted = ~repeated & ((1u << inRange) - 1u);
        // Lanes hold consecutive attempts, so the lowest set bit is the earliest: repeated =
        // 0b0011 in a full group gives t + 2.
        if (accepted != 0) return t + __builtin_ctz(accepted);
    }
    return -1;
}

#endif
