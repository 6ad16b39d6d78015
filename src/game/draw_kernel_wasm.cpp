// The draw's kernel for WebAssembly's 128-bit vectors: four stretches, their
// generator states in the four 32-bit lanes of one vector and their slots
// worked out there, each reordering a 16-byte vector. The exchanges of two
// pairs of slots in a row are one byte swizzle by the row of a table of the
// 81 x 81 products of two transpositions of nine slots (105 KB, made on the
// kernel's first call): half the swizzles, lane extractions and loads of one
// swizzle a pair, which are most of the kernel's work; a pair left over at
// an attempt's end takes the table of the 81 transpositions. A module built
// with it runs only where the browser has wasm SIMD; the page loads the
// plain module elsewhere.
#include "game/draw_kernel_wasm.h"

#if AMORI_DRAW_WASM_SIMD

#include <wasm_simd128.h>

#include "game/draw_transpositions.h"

namespace {

constexpr int kLanes = 4;

// The slots r * count of the numbers of the scaled states y, in all four
// lanes: ((y >> 8) * count) >> 24, whose product stays below 2^32 for counts
// up to 255.
inline v128_t slots(v128_t y, v128_t count) { return wasm_u32x4_shr(wasm_i32x4_mul(wasm_u32x4_shr(y, 8), count), 24); }

// The table row, in bytes from the table's start, of the transposition of
// the slots of the numbers of ya and yb, in all four lanes at once.
inline v128_t rowOffsets(v128_t ya, v128_t yb, v128_t count) {
    return wasm_i32x4_add(wasm_i32x4_mul(slots(ya, count), wasm_i32x4_splat(9 * 16)), wasm_i32x4_shl(slots(yb, count), 4));
}
inline v128_t swizzled(v128_t p, int offset) {
    return wasm_i8x16_swizzle(p, wasm_v128_load(kTranspositions[static_cast<std::size_t>(offset / 16)].bytes));
}

// Two transpositions, one after the other, as one shuffle: row 81 * s + t
// is transposition s of kTranspositions followed by transposition t (byte i
// of the product is byte (row t)[i] of row s).
struct TwoTranspositions {
    ShuffleRow rows[81 * 81];
    TwoTranspositions() {
        for (std::size_t s = 0; s < 81; ++s)
            for (std::size_t t = 0; t < 81; ++t)
                for (std::size_t i = 0; i < 16; ++i)
                    rows[81 * s + t].bytes[i] = kTranspositions[s].bytes[kTranspositions[t].bytes[i]];
    }
};
// Made once, by the first call on any thread; kept in static memory, not in
// the module's file.
const TwoTranspositions& twoTranspositions() {
    static const TwoTranspositions table;
    return table;
}

// The row, in bytes from the table's start, of the two pairs' exchanges in
// the table of products: the first pair's numbers ya and yb, the second's yc
// and yd.
inline v128_t twoRowOffsets(v128_t ya, v128_t yb, v128_t yc, v128_t yd, v128_t count) {
    const v128_t first = wasm_i32x4_add(wasm_i32x4_mul(slots(ya, count), wasm_i32x4_splat(9)), slots(yb, count));
    const v128_t second = wasm_i32x4_add(wasm_i32x4_mul(slots(yc, count), wasm_i32x4_splat(9)), slots(yd, count));
    return wasm_i32x4_shl(wasm_i32x4_add(wasm_i32x4_mul(first, wasm_i32x4_splat(81)), second), 4);
}
inline v128_t swizzledTwo(const TwoTranspositions& two, v128_t p, int offset) {
    return wasm_i8x16_swizzle(p, wasm_v128_load(two.rows[static_cast<std::size_t>(offset / 16)].bytes));
}
inline v128_t step(v128_t y, Jump j) {
    return wasm_i32x4_add(wasm_i32x4_mul(y, wasm_i32x4_splat(static_cast<int>(j.mul))),
                          wasm_i32x4_splat(static_cast<int>(j.add)));
}

std::uint64_t nibbles(v128_t p) {
    alignas(16) unsigned char bytes[16];
    wasm_v128_store(bytes, p);
    return nibblesOfBytes(bytes);
}

// The four lanes' states in one vector; each lane's reorderings in one
// vector per group, swizzled by the row its lane's slots pick.
void wasmExchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out) {
    const v128_t men = wasm_i32x4_splat(run.men), women = wasm_i32x4_splat(run.women);
    const std::int64_t pairs = run.pairs;
    const TwoTranspositions& two = twoTranspositions();
    const v128_t unmoved = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    v128_t y = wasm_v128_load(starts);
    v128_t pm0 = unmoved, pm1 = unmoved, pm2 = unmoved, pm3 = unmoved;
    v128_t pw0 = unmoved, pw1 = unmoved, pw2 = unmoved, pw3 = unmoved;
    for (std::int64_t t = 0; t < count; ++t) {
        y = step(y, run.skip);
        std::int64_t p = 0;
        for (; p + 2 <= pairs; p += 2) {  // two pairs: the second's numbers one pair's jump on
            const v128_t y1 = step(y, kPairStep1), y2 = step(y, kPairStep2), y3 = step(y, kPairStep3);
            const v128_t y4 = step(y, kPairStep4);
            const v128_t y5 = step(y4, kPairStep1), y6 = step(y4, kPairStep2), y7 = step(y4, kPairStep3);
            y = step(y4, kPairStep4);
            const v128_t m = twoRowOffsets(y1, y2, y5, y6, men), w = twoRowOffsets(y3, y4, y7, y, women);
            pm0 = swizzledTwo(two, pm0, wasm_i32x4_extract_lane(m, 0));
            pm1 = swizzledTwo(two, pm1, wasm_i32x4_extract_lane(m, 1));
            pm2 = swizzledTwo(two, pm2, wasm_i32x4_extract_lane(m, 2));
            pm3 = swizzledTwo(two, pm3, wasm_i32x4_extract_lane(m, 3));
            pw0 = swizzledTwo(two, pw0, wasm_i32x4_extract_lane(w, 0));
            pw1 = swizzledTwo(two, pw1, wasm_i32x4_extract_lane(w, 1));
            pw2 = swizzledTwo(two, pw2, wasm_i32x4_extract_lane(w, 2));
            pw3 = swizzledTwo(two, pw3, wasm_i32x4_extract_lane(w, 3));
        }
        for (; p < pairs; ++p) {  // the pair left over
            const v128_t y1 = step(y, kPairStep1), y2 = step(y, kPairStep2), y3 = step(y, kPairStep3);
            y = step(y, kPairStep4);
            const v128_t m = rowOffsets(y1, y2, men), w = rowOffsets(y3, y, women);
            pm0 = swizzled(pm0, wasm_i32x4_extract_lane(m, 0));
            pm1 = swizzled(pm1, wasm_i32x4_extract_lane(m, 1));
            pm2 = swizzled(pm2, wasm_i32x4_extract_lane(m, 2));
            pm3 = swizzled(pm3, wasm_i32x4_extract_lane(m, 3));
            pw0 = swizzled(pw0, wasm_i32x4_extract_lane(w, 0));
            pw1 = swizzled(pw1, wasm_i32x4_extract_lane(w, 1));
            pw2 = swizzled(pw2, wasm_i32x4_extract_lane(w, 2));
            pw3 = swizzled(pw3, wasm_i32x4_extract_lane(w, 3));
        }
    }
    out[0] = {nibbles(pm0), nibbles(pw0)};
    out[1] = {nibbles(pm1), nibbles(pw1)};
    out[2] = {nibbles(pm2), nibbles(pw2)};
    out[3] = {nibbles(pm3), nibbles(pw3)};
}

bool always() { return true; }

}  // namespace

const DrawKernelInfo kWasmDrawKernel{DrawKernel::wasmSimd, "wasm-simd", kLanes, always, wasmExchanges,
                                     portableFirstAccepted};

#endif
