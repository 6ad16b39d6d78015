// The x86-64 kernels of the draw, present only in builds for that processor.
#pragma once

#include "game/draw_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(AMORI_PORTABLE_DRAW)
#define AMORI_DRAW_X86 1
constexpr int kX86DrawKernelCount = 4;
extern const DrawKernelInfo kX86DrawKernels[kX86DrawKernelCount];
#else
#define AMORI_DRAW_X86 0
#endif
