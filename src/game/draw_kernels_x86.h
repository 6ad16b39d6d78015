// The x86-64 kernels of the draw, present only in builds for that
// processor, one file per instruction set; each function is compiled for its
// own set (a target attribute) and run only where the processor has it.
#pragma once

#include "game/draw_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(AMORI_PORTABLE_DRAW)
#define AMORI_DRAW_X86 1

#define AMORI_SSE41 __attribute__((target("sse4.1")))
#define AMORI_AVX2 __attribute__((target("avx2")))
#define AMORI_AVX512 __attribute__((target("avx512f")))
#define AMORI_AVX512IFMA __attribute__((target("avx512f,avx512ifma")))
#define AMORI_INLINE inline __attribute__((always_inline))

constexpr int kSse41Lanes = 4;
constexpr int kAvx2Lanes = 16;
constexpr int kAvx512Lanes = 32;

void sse41Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
void avx2Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
std::int64_t avx2FirstAccepted(const QuestionSearch& search, std::uint32_t y, std::int64_t count);
void avx512Exchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
void avx512IfmaExchanges(const ExchangeRun& run, const std::uint32_t* starts, std::int64_t count, Reorder* out);
std::int64_t avx512FirstAccepted(const QuestionSearch& search, std::uint32_t y, std::int64_t count);
#else
#define AMORI_DRAW_X86 0
#endif
