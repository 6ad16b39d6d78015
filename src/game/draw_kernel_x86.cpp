// The draw's kernels for x86-64 processors, each compiled for its own
// instruction set (a target attribute per function) and run only where the
// processor has it.
//
// AVX2 and AVX-512: each 64-bit lane is its own stretch of attempts, with its
// own generator state and its two reorderings as nine 4-bit slots of a 64-bit
// word; an exchange of slots a and b moves the nibble difference
// d = (p >> 4a ^ p >> 4b) & 15 back into both places, p ^= d << 4a | d << 4b,
// with the per-lane shifts. Several registers of lanes are interleaved so
// that one exchange's latency is hidden behind the others'. The numbers are
// turned into slots exactly as the portable kernel does, in whole numbers.
// With IFMA the state is held as x * 2^28 in 52 bits: one 52-bit multiply-add
// is a step (the low 52 bits of a * y + c * 2^28 are 2^28 * (a * x + c) mod
// 2^52), and the high half of y * M is the whole part of x * M / 2^24, the
// slot itself.
//
// SSE4.1: four stretches, their generator states in the four 32-bit lanes of
// one register and their slots worked out there, each reordering a 16-byte
// vector; an exchange is one byte shuffle by the row of a table of the 81
// transpositions of nine slots.
#include "game/draw_kernels_x86.h"

#if AMORI_DRAW_X86

#if defined(__GNUC__) && !defined(__clang__)
// GCC's AVX-512 header starts some vectors from a deliberately undefined
// value, which its own warnings then report at every use.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "game/draw_transpositions.h"

namespace {

#define AMORI_SSE41 __attribute__((target("sse4.1")))
#define AMORI_AVX2 __attribute__((target("avx2")))
#define AMORI_AVX512 __attribute__((target("avx512f")))
#define AMORI_AVX512IFMA __attribute__((target("avx512f,avx512ifma")))
#define AMORI_INLINE inline __attribute__((always_inline))

// ---- AVX-512 ----

constexpr int kAvx512Regs = 4;  // registers of eight lanes, interleaved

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

AMORI_AVX512 void avx512Exchanges(const ExchangeRun& run, const std::uint32_t* starts, long count, Reorder* out) {
    const __m512i a1 = wide512(kPairStep1.mul), c1 = wide512(kPairStep1.add), a2 = wide512(kPairStep2.mul),
                  c2 = wide512(kPairStep2.add), a3 = wide512(kPairStep3.mul), c3 = wide512(kPairStep3.add),
                  a4 = wide512(kPairStep4.mul), c4 = wide512(kPairStep4.add);
    const __m512i skipMul = wide512(run.skip.mul), skipAdd = wide512(run.skip.add);
    const __m512i men = wide512(static_cast<std::uint64_t>(run.men)),
                  women = wide512(static_cast<std::uint64_t>(run.women)), nibble = wide512(15);
    const long pairs = run.pairs;
    __m512i y[kAvx512Regs], pm[kAvx512Regs], pw[kAvx512Regs];
    for (int r = 0; r < kAvx512Regs; ++r) {
        y[r] = lanes512(starts + 8 * r);
        pm[r] = pw[r] = wide512(kUnmoved);
    }
    for (long t = 0; t < count; ++t) {
        for (int r = 0; r < kAvx512Regs; ++r) y[r] = step512(y[r], skipMul, skipAdd);
        for (long p = 0; p < pairs; ++p) {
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

// The 52-bit form of a jump: the multiplier, and the increment times 2^28.
AMORI_AVX512 AMORI_INLINE __m512i add52(Jump j) { return wide512(static_cast<std::uint64_t>(unscaled(j.add)) << 28); }
AMORI_AVX512IFMA AMORI_INLINE __m512i step52(__m512i y, __m512i mul, __m512i add) {
    return _mm512_madd52lo_epu64(add, y, mul);
}
AMORI_AVX512IFMA AMORI_INLINE __m512i nibbleShift52(__m512i y, __m512i count) {
    return _mm512_slli_epi64(_mm512_madd52hi_epu64(_mm512_setzero_si512(), y, count), 2);
}

AMORI_AVX512IFMA void avx512IfmaExchanges(const ExchangeRun& run, const std::uint32_t* starts, long count,
                                          Reorder* out) {
    const __m512i a1 = wide512(kPairStep1.mul), c1 = add52(kPairStep1), a2 = wide512(kPairStep2.mul),
                  c2 = add52(kPairStep2), a3 = wide512(kPairStep3.mul), c3 = add52(kPairStep3),
                  a4 = wide512(kPairStep4.mul), c4 = add52(kPairStep4);
    const __m512i skipMul = wide512(run.skip.mul), skipAdd = add52(run.skip);
    const __m512i men = wide512(static_cast<std::uint64_t>(run.men)),
                  women = wide512(static_cast<std::uint64_t>(run.women)), nibble = wide512(15);
    const long pairs = run.pairs;
    __m512i y[kAvx512Regs], pm[kAvx512Regs], pw[kAvx512Regs];
    for (int r = 0; r < kAvx512Regs; ++r) {
        // x * 2^28 from the scaled x * 2^8
        y[r] = _mm512_slli_epi64(_mm512_srli_epi64(lanes512(starts + 8 * r), 8), 28);
        pm[r] = pw[r] = wide512(kUnmoved);
    }
    for (long t = 0; t < count; ++t) {
        for (int r = 0; r < kAvx512Regs; ++r) y[r] = step52(y[r], skipMul, skipAdd);
        for (long p = 0; p < pairs; ++p) {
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
AMORI_AVX512 long avx512FirstAccepted(const QuestionSearch& s, std::uint32_t y, long count) {
    if (s.bankSize > 64) return portableFirstAccepted(s, y, count);
    alignas(32) std::uint32_t starts[8];
    for (int l = 0; l < 8; ++l, y = s.whole(y)) starts[l] = y;
    Jump eight = s.whole;
    for (int d = 0; d < 3; ++d) eight = followedBy(eight, eight);
    const __m512i eightMul = wide512(eight.mul), eightAdd = wide512(eight.add);
    const __m512i bank = wide512(static_cast<std::uint64_t>(s.bankSize)), one = wide512(1);
    __m512i ys = lanes512(starts);
    for (long t = 0; t < count; t += 8, ys = step512(ys, eightMul, eightAdd)) {
        __m512i seen = _mm512_setzero_si512();
        __mmask8 repeated = 0;
        for (int k = 0; k < s.questions && repeated != 0xFF; ++k) {
            const __m512i q = _mm512_srli_epi64(
                _mm512_mul_epu32(step512(ys, wide512(s.toQuestion[k].mul), wide512(s.toQuestion[k].add)), bank), 32);
            const __m512i bit = _mm512_sllv_epi64(one, q);
            repeated = static_cast<__mmask8>(repeated | _mm512_test_epi64_mask(seen, bit));
            seen = _mm512_or_si512(seen, bit);
        }
        const long inRange = count - t < 8 ? count - t : 8;
        const unsigned accepted = ~static_cast<unsigned>(repeated) & ((1u << inRange) - 1u);
        if (accepted != 0) return t + __builtin_ctz(accepted);
    }
    return -1;
}

// ---- AVX2 ----

constexpr int kAvx2Regs = 4;  // registers of four lanes, interleaved

AMORI_AVX2 AMORI_INLINE __m256i step256(__m256i y, __m256i mul, __m256i add) {
    return _mm256_add_epi64(_mm256_mul_epu32(y, mul), add);
}
AMORI_AVX2 AMORI_INLINE __m256i nibbleShift256(__m256i y, __m256i count) {
    return _mm256_slli_epi64(_mm256_srli_epi64(_mm256_mul_epu32(y, count), 32), 2);
}
AMORI_AVX2 AMORI_INLINE __m256i exchange256(__m256i p, __m256i sa, __m256i sb, __m256i nibble) {
    const __m256i d = _mm256_and_si256(_mm256_xor_si256(_mm256_srlv_epi64(p, sa), _mm256_srlv_epi64(p, sb)), nibble);
    return _mm256_xor_si256(p, _mm256_or_si256(_mm256_sllv_epi64(d, sa), _mm256_sllv_epi64(d, sb)));
}
AMORI_AVX2 AMORI_INLINE __m256i wide256(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
AMORI_AVX2 AMORI_INLINE __m256i lanes256(const std::uint32_t* starts) {
    return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(starts)));
}

AMORI_AVX2 void avx2Exchanges(const ExchangeRun& run, const std::uint32_t* starts, long count, Reorder* out) {
    const __m256i a1 = wide256(kPairStep1.mul), c1 = wide256(kPairStep1.add), a2 = wide256(kPairStep2.mul),
                  c2 = wide256(kPairStep2.add), a3 = wide256(kPairStep3.mul), c3 = wide256(kPairStep3.add),
                  a4 = wide256(kPairStep4.mul), c4 = wide256(kPairStep4.add);
    const __m256i skipMul = wide256(run.skip.mul), skipAdd = wide256(run.skip.add);
    const __m256i men = wide256(static_cast<std::uint64_t>(run.men)),
                  women = wide256(static_cast<std::uint64_t>(run.women)), nibble = wide256(15);
    const long pairs = run.pairs;
    __m256i y[kAvx2Regs], pm[kAvx2Regs], pw[kAvx2Regs];
    for (int r = 0; r < kAvx2Regs; ++r) {
        y[r] = lanes256(starts + 4 * r);
        pm[r] = pw[r] = wide256(kUnmoved);
    }
    for (long t = 0; t < count; ++t) {
        for (int r = 0; r < kAvx2Regs; ++r) y[r] = step256(y[r], skipMul, skipAdd);
        for (long p = 0; p < pairs; ++p) {
            for (int r = 0; r < kAvx2Regs; ++r) {
                const __m256i y1 = step256(y[r], a1, c1), y2 = step256(y[r], a2, c2), y3 = step256(y[r], a3, c3);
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

AMORI_AVX2 long avx2FirstAccepted(const QuestionSearch& s, std::uint32_t y, long count) {
    if (s.bankSize > 64) return portableFirstAccepted(s, y, count);
    alignas(16) std::uint32_t starts[4];
    for (int l = 0; l < 4; ++l, y = s.whole(y)) starts[l] = y;
    Jump four = s.whole;
    for (int d = 0; d < 2; ++d) four = followedBy(four, four);
    const __m256i fourMul = wide256(four.mul), fourAdd = wide256(four.add);
    const __m256i bank = wide256(static_cast<std::uint64_t>(s.bankSize)), one = wide256(1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i ys = lanes256(starts);
    for (long t = 0; t < count; t += 4, ys = step256(ys, fourMul, fourAdd)) {
        __m256i seen = zero;
        unsigned repeated = 0;
        for (int k = 0; k < s.questions && repeated != 0xF; ++k) {
            const __m256i q = _mm256_srli_epi64(
                _mm256_mul_epu32(step256(ys, wide256(s.toQuestion[k].mul), wide256(s.toQuestion[k].add)), bank), 32);
            const __m256i bit = _mm256_sllv_epi64(one, q);
            const __m256i fresh = _mm256_cmpeq_epi64(_mm256_and_si256(seen, bit), zero);
            repeated |= ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(fresh))) & 0xFu;
            seen = _mm256_or_si256(seen, bit);
        }
        const long inRange = count - t < 4 ? count - t : 4;
        const unsigned accepted = ~repeated & ((1u << inRange) - 1u);
        if (accepted != 0) return t + __builtin_ctz(accepted);
    }
    return -1;
}

// ---- SSE4.1 ----

constexpr int kSseLanes = 4;

// The table row, in bytes from the table's start, of the transposition of
// the slots r * count for the numbers of ya and yb, in all four lanes at
// once: the slot of the scaled state y is ((y >> 8) * count) >> 24, whose
// product stays below 2^32 for counts up to 255.
AMORI_SSE41 AMORI_INLINE __m128i rowOffsets(__m128i ya, __m128i yb, __m128i count) {
    const __m128i a = _mm_srli_epi32(_mm_mullo_epi32(_mm_srli_epi32(ya, 8), count), 24);
    const __m128i b = _mm_srli_epi32(_mm_mullo_epi32(_mm_srli_epi32(yb, 8), count), 24);
    return _mm_add_epi32(_mm_mullo_epi32(a, _mm_set1_epi32(9 * 16)), _mm_slli_epi32(b, 4));
}
AMORI_SSE41 AMORI_INLINE __m128i shuffled(__m128i p, int offset) {
    return _mm_shuffle_epi8(
        p, _mm_load_si128(reinterpret_cast<const __m128i*>(kTranspositions[0].bytes + offset)));
}
AMORI_SSE41 AMORI_INLINE __m128i step128(__m128i y, Jump j) {
    return _mm_add_epi32(_mm_mullo_epi32(y, _mm_set1_epi32(static_cast<int>(j.mul))),
                         _mm_set1_epi32(static_cast<int>(j.add)));
}

AMORI_SSE41 std::uint64_t nibbles128(__m128i p) {
    alignas(16) unsigned char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), p);
    return nibblesOfBytes(bytes);
}

// The four lanes' states in one register; each lane's reorderings in one
// register per group, shuffled by the row its lane's slots pick.
AMORI_SSE41 void sse41Exchanges(const ExchangeRun& run, const std::uint32_t* starts, long count, Reorder* out) {
    const __m128i men = _mm_set1_epi32(run.men), women = _mm_set1_epi32(run.women);
    const long pairs = run.pairs;
    const __m128i unmoved = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts));
    __m128i pm0 = unmoved, pm1 = unmoved, pm2 = unmoved, pm3 = unmoved;
    __m128i pw0 = unmoved, pw1 = unmoved, pw2 = unmoved, pw3 = unmoved;
    for (long t = 0; t < count; ++t) {
        y = step128(y, run.skip);
        for (long p = 0; p < pairs; ++p) {
            const __m128i y1 = step128(y, kPairStep1), y2 = step128(y, kPairStep2), y3 = step128(y, kPairStep3);
            y = step128(y, kPairStep4);
            const __m128i m = rowOffsets(y1, y2, men), w = rowOffsets(y3, y, women);
            pm0 = shuffled(pm0, _mm_cvtsi128_si32(m));
            pm1 = shuffled(pm1, _mm_extract_epi32(m, 1));
            pm2 = shuffled(pm2, _mm_extract_epi32(m, 2));
            pm3 = shuffled(pm3, _mm_extract_epi32(m, 3));
            pw0 = shuffled(pw0, _mm_cvtsi128_si32(w));
            pw1 = shuffled(pw1, _mm_extract_epi32(w, 1));
            pw2 = shuffled(pw2, _mm_extract_epi32(w, 2));
            pw3 = shuffled(pw3, _mm_extract_epi32(w, 3));
        }
    }
    out[0] = {nibbles128(pm0), nibbles128(pw0)};
    out[1] = {nibbles128(pm1), nibbles128(pw1)};
    out[2] = {nibbles128(pm2), nibbles128(pw2)};
    out[3] = {nibbles128(pm3), nibbles128(pw3)};
}

bool hasSse41() { return __builtin_cpu_supports("sse4.1"); }
bool hasAvx2() { return __builtin_cpu_supports("avx2"); }
bool hasAvx512() { return __builtin_cpu_supports("avx512f"); }
bool hasAvx512Ifma() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma"); }

}  // namespace

const DrawKernelInfo kX86DrawKernels[kX86DrawKernelCount] = {
    {DrawKernel::sse41, "sse4.1", kSseLanes, hasSse41, sse41Exchanges, portableFirstAccepted},
    {DrawKernel::avx2, "avx2", 4 * kAvx2Regs, hasAvx2, avx2Exchanges, avx2FirstAccepted},
    {DrawKernel::avx512, "avx512", 8 * kAvx512Regs, hasAvx512, avx512Exchanges, avx512FirstAccepted},
    {DrawKernel::avx512ifma, "avx512ifma", 8 * kAvx512Regs, hasAvx512Ifma, avx512IfmaExchanges,
     avx512FirstAccepted},
};

#endif
