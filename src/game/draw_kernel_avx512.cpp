// The draw's AVX-512 kernels, with IFMA and without. Each 64-bit lane is its
// own stretch of attempts, with its own generator state and its two
// reorderings as nine 4-bit slots of a 64-bit word; an exchange of slots a
// and b moves the nibble difference d = (p >> 4a ^ p >> 4b) & 15 back into
// both places, p ^= d << 4a | d << 4b, with the per-lane shifts. Several
// registers of lanes are interleaved so that one exchange's latency is hidden
// behind the others'. The numbers are turned into slots exactly as the
// portable kernel does, in whole numbers. With IFMA the state is held as
// x * 2^28 in 52 bits: one 52-bit multiply-add is a step (the low 52 bits of
// a * y + c * 2^28 are 2^28 * (a * x + c) mod 2^52), and the high half of
// y * M is the whole part of x * M / 2^24, the slot itself.
#include "game/draw_kernels_x86.h"

#if AMORI_DRAW_X86

#if defined(__GNUC__) && !defined(__clang__)
// GCC's AVX-512 header starts some vectors from a deliberately undefined
// value, which its own warnings then report at every use.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace {

constexpr int kAvx512Regs = kAvx512Lanes / 8;  // registers of eight lanes, interleaved

// A multiply-add step on the low 32 bits of each lane; the bits above are
// left over and never read (the next multiply reads the low 32 only).
AMORI_AVX512 AMORI_INLINE __m512i step512(__m512i y, __m512i mul, __m512i add) {
    return _mm512_add_epi64(_mm512_mul_epu32(y, mul), add);
}
// Four times the slot r * count, in bits: the shift to its nibble.
AMORI_AVX512 AMORI_INLINE __m512i nibbleShift512(__m512i y, __m512i count) {
    return _mm512_slli_epi64(_mm512_srli_epi64(_mm512_mul_epu32(y, count), 32), 2);
}
AMORI_AVX512 AMORI_INLINE __m512i exchange512(__m512i p, __m512i sa, __m512i sb, __m512i nibble) {
    // d = (A ^ B) & C, then p ^ (B | C): the truth tables 0x28 and 0x1E.
    const __m512i d = _mm512_ternarylogic_epi64(_mm512_srlv_epi64(p, sa), _mm512_srlv_epi64(p, sb), nibble, 0x28);
    return _mm512_ternarylogic_epi64(p, _mm512_sllv_epi64(d, sa), _mm512_sllv_epi64(d, sb), 0x1E);
}
AMORI_AVX512 AMORI_INLINE __m512i wide512(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
AMORI_AVX512 AMORI_INLINE __m512i lanes512(const std::uint32_t* starts) {
    return _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts)));
}
AMORI_AVX512 void store512(const __m512i* men, const __m512i* women, Reorder* out) {
    alignas(64) std::uint64_t m[8], w[8];
    for (int r = 0; r < kAvx512Regs; ++r) {
        _mm512_store_si512(m, men[r]);
        _mm512_store_si512(w, women[r]);
        for (int l = 0; l < 8; ++l) out[8 * r + l] = {m[l], w[l]};
    }
}

}  // namespace

AMORI_AVX512 void avx512Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out) {
    const __m512i a1 = wide512(kPairStep1.mul), c1 = wide512(kPairStep1.add), a2 = wide512(kPairStep2.mul),
                  c2 = wide512(kPairStep2.add), a3 = wide512(kPairStep3.mul), c3 = wide512(kPairStep3.add),
                  a4 = wide512(kPairStep4.mul), c4 = wide512(kPairStep4.add);
    const __m512i skipMul = wide512(run.skip.mul), skipAdd = wide512(run.skip.add);
    const __m512i men = wide512(static_cast<std::uint64_t>(run.men)),
                  women = wide512(static_cast<std::uint64_t>(run.women)), nibble = wide512(15);
    const std::int64_t pairs = run.pairs;
    __m512i y[kAvx512Regs], pm[kAvx512Regs], pw[kAvx512Regs];
    for (int r = 0; r < kAvx512Regs; ++r) {
        y[r] = lanes512(starts + 8 * r);
        pm[r] = pw[r] = wide512(kUnmoved);
    }
    for (std::int64_t t = 0; t < count; ++t) {
        for (int r = 0; r < kAvx512Regs; ++r) y[r] = step512(y[r], skipMul, skipAdd);
        for (std::int64_t p = 0; p < pairs; ++p) {
            for (int r = 0; r < kAvx512Regs; ++r) {
                const __m512i y1 = step512(y[r], a1, c1), y2 = step512(y[r], a2, c2), y3 = step512(y[r], a3, c3);
                y[r] = step512(y[r], a4, c4);
                pm[r] = exchange512(pm[r], nibbleShift512(y1, men), nibbleShift512(y2, men), nibble);
                pw[r] = exchange512(pw[r], nibbleShift512(y3, women), nibbleShift512(y[r], women), nibble);
            }
        }
    }
    store512(pm, pw, out);
}

namespace {

// The 52-bit form of a jump: the multiplier, and the increment times 2^28.
AMORI_AVX512 AMORI_INLINE __m512i add52(Jump j) { return wide512(static_cast<std::uint64_t>(unscaled(j.add)) << 28); }
AMORI_AVX512IFMA AMORI_INLINE __m512i step52(__m512i y, __m512i mul, __m512i add) {
    return _mm512_madd52lo_epu64(add, y, mul);
}
AMORI_AVX512IFMA AMORI_INLINE __m512i nibbleShift52(__m512i y, __m512i count) {
    return _mm512_slli_epi64(_mm512_madd52hi_epu64(_mm512_setzero_si512(), y, count), 2);
}

}  // namespace

AMORI_AVX512IFMA void avx512IfmaExchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count,
                                          Reorder* out) {
    const __m512i a1 = wide512(kPairStep1.mul), c1 = add52(kPairStep1), a2 = wide512(kPairStep2.mul),
                  c2 = add52(kPairStep2), a3 = wide512(kPairStep3.mul), c3 = add52(kPairStep3),
                  a4 = wide512(kPairStep4.mul), c4 = add52(kPairStep4);
    const __m512i skipMul = wide512(run.skip.mul), skipAdd = add52(run.skip);
    const __m512i men = wide512(static_cast<std::uint64_t>(run.men)),
                  women = wide512(static_cast<std::uint64_t>(run.women)), nibble = wide512(15);
    const std::int64_t pairs = run.pairs;
    __m512i y[kAvx512Regs], pm[kAvx512Regs], pw[kAvx512Regs];
    for (int r = 0; r < kAvx512Regs; ++r) {
        // x * 2^28 from the scaled x * 2^8
        y[r] = _mm512_slli_epi64(_mm512_srli_epi64(lanes512(starts + 8 * r), 8), 28);
        pm[r] = pw[r] = wide512(kUnmoved);
    }
    for (std::int64_t t = 0; t < count; ++t) {
        for (int r = 0; r < kAvx512Regs; ++r) y[r] = step52(y[r], skipMul, skipAdd);
        for (std::int64_t p = 0; p < pairs; ++p) {
            for (int r = 0; r < kAvx512Regs; ++r) {
                const __m512i y1 = step52(y[r], a1, c1), y2 = step52(y[r], a2, c2), y3 = step52(y[r], a3, c3);
                y[r] = step52(y[r], a4, c4);
                pm[r] = exchange512(pm[r], nibbleShift52(y1, men), nibbleShift52(y2, men), nibble);
                pw[r] = exchange512(pw[r], nibbleShift52(y3, women), nibbleShift52(y[r], women), nibble);
            }
        }
    }
    store512(pm, pw, out);
}

// Eight attempts side by side: each lane its mask of the questions drawn so
// far; the loop ends as soon as every lane has repeated one.
AMORI_AVX512 std::int64_t avx512FirstAccepted(const QuestionSearch& s, std::uint32_t y, std::int64_t count) {
    if (s.bankSize > 64) return portableFirstAccepted(s, y, count);
    alignas(32) std::uint32_t starts[8];
    for (int l = 0; l < 8; ++l, y = s.whole(y)) starts[l] = y;
    Jump eight = s.whole;
    for (int d = 0; d < 3; ++d) eight = followedBy(eight, eight);
    const __m512i eightMul = wide512(eight.mul), eightAdd = wide512(eight.add);
    const __m512i bank = wide512(static_cast<std::uint64_t>(s.bankSize)), one = wide512(1);
    __m512i ys = lanes512(starts);
    for (std::int64_t t = 0; t < count; t += 8, ys = step512(ys, eightMul, eightAdd)) {
        __m512i seen = _mm512_setzero_si512();
        __mmask8 repeated = 0;
        for (int k = 0; k < s.questions && repeated != 0xFF; ++k) {
            const __m512i q = _mm512_srli_epi64(
                _mm512_mul_epu32(step512(ys, wide512(s.toQuestion[k].mul), wide512(s.toQuestion[k].add)), bank), 32);
            const __m512i bit = _mm512_sllv_epi64(one, q);
            repeated = static_cast<__mmask8>(repeated | _mm512_test_epi64_mask(seen, bit));
            seen = _mm512_or_si512(seen, bit);
        }
        const std::int64_t inRange = count - t < 8 ? count - t : 8;
        const unsigned accepted = ~static_cast<unsigned>(repeated) & ((1u << inRange) - 1u);
        if (accepted != 0) return t + __builtin_ctz(accepted);
    }
    return -1;
}

#endif
