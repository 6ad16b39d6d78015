// The table of the draw's kernels and the choice among them, made once.
#include "game/draw_kernels.h"

#include <vector>

#include "game/draw_kernels_x86.h"
#include "game/draw_kernel_wasm.h"

namespace {

bool always() { return true; }

#if AMORI_DRAW_X86
bool hasSse41() { return __builtin_cpu_supports("sse4.1"); }
bool hasAvx2() { return __builtin_cpu_supports("avx2"); }
bool hasAvx512() { return __builtin_cpu_supports("avx512f"); }
// Both features are asked for because avx512IfmaExchanges is compiled for the two sets together
// and mixes their instructions.
bool hasAvx512Ifma() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma"); }
#endif

std::vector<DrawKernelInfo> kernelsOfThisBuild() {
    // The portable row must stay first: drawKernel falls back to the front row without asking
    // whether it runs.
    std::vector<DrawKernelInfo> all{
        {DrawKernel::portable, "portable", 2, always, portableExchanges, portableFirstAccepted}};
#if AMORI_DRAW_X86
    // Fills in the processor data that the runsHere checks read; a repeated call does no harm.
    __builtin_cpu_init();
    // Row order matters from here on, since bestDrawKernel keeps the last row that runs.
    all.push_back({DrawKernel::sse41, "sse4.1", kSse41Lanes, hasSse41, sse41Exchanges, portableFirstAccepted});
    all.push_back({DrawKernel::avx2, "avx2", kAvx2Lanes, hasAvx2, avx2Exchanges, avx2FirstAccepted});
    all.push_back({DrawKernel::avx512, "avx512", kAvx512Lanes, hasAvx512, avx512Exchanges, avx512FirstAccepted});
    all.push_back({DrawKernel::avx512ifma, "avx512ifma", kAvx512Lanes, hasAvx512Ifma, avx512IfmaExchanges,
                   avx512FirstAccepted});
#endif
#if AMORI_DRAW_WASM_SIMD
    all.push_back(kWasmDrawKernel);
#endif
    return all;
}

}  // namespace

std::span<const DrawKernelInfo> drawKernels() {
    // Built on the first call and never changed afterwards, so the returned span stays valid.
    static const std::vector<DrawKernelInfo> all = kernelsOfThisBuild();
    return all;
}

const DrawKernelInfo& drawKernel(DrawKernel id) {
    for (const DrawKernelInfo& k : drawKernels())
        if (k.id == id && k.runsHere()) return k;
    return drawKernels().front();
}

DrawKernel bestDrawKernel() {
    static const DrawKernel best = [] {
        // Each runnable row replaces the one before: with AVX2 but no AVX-512, the choice goes
        // portable, sse41, avx2 and stays there.
        DrawKernel chosen = DrawKernel::portable;
        // The table lists each processor's kernels from the plainest up.
        for (const DrawKernelInfo& k : drawKernels())
            if (k.runsHere()) chosen = k.id;
        return chosen;
    }();
    return best;
}
