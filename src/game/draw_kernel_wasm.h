// The WebAssembly SIMD kernel of the draw, present only in a page built with
// 128-bit vectors (-msimd128).
#pragma once

#include "game/draw_kernels.h"

#if defined(__wasm_simd128__) && !defined(AMORI_PORTABLE_DRAW)
#define AMORI_DRAW_WASM_SIMD 1
extern const DrawKernelInfo kWasmDrawKernel;
#else
#define AMORI_DRAW_WASM_SIMD 0
#endif
