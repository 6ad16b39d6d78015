// The table of the draw's kernels and the choice among them, made once.
#include "game/draw_kernels.h"

#include <vector>

#include "game/draw_kernels_x86.h"
#include "game/draw_kernel_wasm.h"

namespace {

bool always() { return true; }

std::vector<DrawKernelInfo> kernelsOfThisBuild() {
    std::vector<DrawKernelInfo> all{
        {DrawKernel::portable, "portable", 2, always, portableExchanges, portableFirstAccepted}};
#if AMORI_DRAW_X86
    __builtin_cpu_init();
    for (const DrawKernelInfo& k : kX86DrawKernels) all.push_back(k);
#endif
#if AMORI_DRAW_WASM_SIMD
    all.push_back(kWasmDrawKernel);
#endif
    return all;
}

}  // namespace

std::span<const DrawKernelInfo> drawKernels() {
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
        DrawKernel chosen = DrawKernel::portable;
        // The table lists each processor's kernels from the plainest up.
        for (const DrawKernelInfo& k : drawKernels())
            if (k.runsHere()) chosen = k.id;
        return chosen;
    }();
    return best;
}
