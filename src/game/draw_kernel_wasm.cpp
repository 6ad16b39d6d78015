// The draw's kernel for WebAssembly's 128-bit vectors: the generator in
// scalar registers, four stretches interleaved, and each reordering a 16-byte
// vector; an exchange is one byte swizzle by the row of a table of the 81
// transpositions of nine slots. A module built with it runs only where the
// browser has wasm SIMD; the page loads the plain module elsewhere.
#include "game/draw_kernel_wasm.h"

#if AMORI_DRAW_WASM_SIMD

#include <wasm_simd128.h>

#include "game/draw_transpositions.h"

namespace {

constexpr int kLanes = 4;


inline v128_t exchange(v128_t p, std::uint32_t ya, std::uint32_t yb, int count) {
    const ShuffleRow& row = kTranspositions[static_cast<std::size_t>(9 * times(ya, count) + times(yb, count))];
    return wasm_i8x16_swizzle(p, wasm_v128_load(row.bytes));
}

std::uint64_t nibbles(v128_t p) {
    alignas(16) unsigned char bytes[16];
    wasm_v128_store(bytes, p);
    return nibblesOfBytes(bytes);
}

void wasmExchanges(const ExchangeRun& run, const std::uint32_t* starts, long count, Reorder* out) {
    const int menCount = run.men, womenCount = run.women;
    const long pairs = run.pairs;
    const Jump skip = run.skip;
    const v128_t unmoved = wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    std::uint32_t y[kLanes];
    v128_t pm[kLanes], pw[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        y[l] = starts[l];
        pm[l] = pw[l] = unmoved;
    }
    for (long t = 0; t < count; ++t) {
        for (int l = 0; l < kLanes; ++l) y[l] = skip(y[l]);
        for (long p = 0; p < pairs; ++p) {
            for (int l = 0; l < kLanes; ++l) {
                const std::uint32_t y1 = kPairStep1(y[l]), y2 = kPairStep2(y[l]), y3 = kPairStep3(y[l]);
                y[l] = kPairStep4(y[l]);
                pm[l] = exchange(pm[l], y1, y2, menCount);
                pw[l] = exchange(pw[l], y3, y[l], womenCount);
            }
        }
    }
    for (int l = 0; l < kLanes; ++l) out[l] = {nibbles(pm[l]), nibbles(pw[l])};
}

bool always() { return true; }

}  // namespace

const DrawKernelInfo kWasmDrawKernel{DrawKernel::wasmSimd, "wasm-simd", kLanes, always, wasmExchanges,
                                     portableFirstAccepted};

#endif
