// The draw's SSE4.1 kernel: four stretches, their generator states in the
// four 32-bit lanes of one register and their slots worked out there, each
// reordering a 16-byte vector; an exchange is one byte shuffle by the row of
// a table of the 81 transpositions of nine slots.
#include "game/draw_kernels_x86.h"

#if AMORI_DRAW_X86

#include <immintrin.h>

#include "game/draw_transpositions.h"

namespace {

static_assert(kSse41Lanes == 4, "one register of four lanes, each lane's reorderings in two registers");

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
        p, _mm_load_si128(reinterpret_cast<const __m128i*>(kTranspositions[static_cast<std::size_t>(offset / 16)].bytes)));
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

}  // namespace

// The four lanes' states in one register; each lane's reorderings in one
// register per group, shuffled by the row its lane's slots pick.
AMORI_SSE41 void sse41Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out) {
    const __m128i men = _mm_set1_epi32(run.men), women = _mm_set1_epi32(run.women);
    const std::int64_t pairs = run.pairs;
    const __m128i unmoved = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts));
    __m128i pm0 = unmoved, pm1 = unmoved, pm2 = unmoved, pm3 = unmoved;
    __m128i pw0 = unmoved, pw1 = unmoved, pw2 = unmoved, pw3 = unmoved;
    for (std::int64_t t = 0; t < count; ++t) {
        y = step128(y, run.skip);
        for (std::int64_t p = 0; p < pairs; ++p) {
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

#endif
