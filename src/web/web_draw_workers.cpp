// The draw's workers made ready, in a page with threads: once the page has
// loaded its workers (web_library.js), one short draw runs on all of them and
// on the page's own thread, its result thrown away. The browser first runs a
// module's code unoptimised on each thread and takes the optimised code from
// a later call, so without this the game's first draw would run part of its
// way unoptimised on every worker; the draw made, every worker has its
// optimised code. A page without threads has no workers, and nothing here.
#if defined(__EMSCRIPTEN_PTHREADS__)

#include <emscripten.h>

#include <cstdint>

#include "game/question_draw.h"

namespace {

// Some dozen short calls of the draw's search and of its exchanges on each
// of the workers: a few milliseconds.
constexpr std::int64_t kWarmAttempts = 16384;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void amori_web_warm_draw() { warmDraw(machineWorkers(), kWarmAttempts); }

#endif
