// The question draw as the page's build compiles it, run by node (or by a
// browser for the page's draw benchmark). "check": every kernel of the build
// (the plain module's portable one; the vector module's wasm SIMD one too)
// against the plain reference, for every question count at one seed each
// with every team of one to nine men and women, and the three slowest seeds;
// each with the attempts dealt to lanes as the game deals them and one
// attempt per lane. The forms with threads draw on kCheckThreads threads (the
// workers their link starts), after the page's warm-up draw on all of them,
// and with one attempt per lane also in short stretches, so that every draw
// is shared among the workers. Prints what differs; exits 1 if anything
// does. "time": the draw at the slowest seed with the build's best kernel,
// the first draw of the fresh engine (with threads, after the page's
// warm-up draw) and the warm ones after, in milliseconds.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/draw_reference.h"
#include "game/question_draw.h"

namespace {

#if defined(__EMSCRIPTEN_PTHREADS__)
// The calling thread and the three workers the link starts (a draw that
// asked for more would wait for a worker that only the event loop it blocks
// could start).
constexpr int kCheckThreads = 4;
#else
constexpr int kCheckThreads = 1;
#endif

DrawWorkers checkWorkers() {
    DrawWorkers workers = machineWorkers();
    workers.threads = kCheckThreads;
    return workers;
}

int failures = 0;

void expectSame(const char* what, const std::string& where, bool same) {
    if (same) return;
    if (++failures <= 20) std::printf("differs: %s, %s\n", what, where.c_str());
}

void checkDraw(const DrawWorkers& workers, int men, int women, int questions, std::uint32_t start,
               const DrawResult& want, const std::string& where) {
    Game game = gameFor(men, women, questions);
    game.console.randomState = start;
    expectSame("attempts", where, drawFromCurrentState(game, workers) == want.attempts);
    expectSame("questions", where, game.drawnQuestions == want.drawn);
    expectSame("men's order", where, game.menNames == want.men);
    expectSame("women's order", where, game.womenNames == want.women);
    expectSame("generator state", where, game.console.randomState == want.stateAfter);
    expectSame("toss", where, tossCoin(game) == want.toss);
}

int check() {
    long draws = 0;
    if (kCheckThreads > 1) warmDraw(checkWorkers(), 16384);
    for (const DrawKernelInfo& kernel : drawKernels()) {
        for (long perLane : {0L, 1L}) {
            DrawWorkers workers = checkWorkers();
            workers.kernel = kernel.id;
            workers.attemptsPerLane = perLane;
            if (perLane && kCheckThreads > 1) workers.minNumbersEach = 1;  // every draw on every worker
            const std::string how = std::string(kernel.name) + (perLane ? ", one attempt per lane" : "");
            for (const CountSeed& c : kCountSeeds) {
                const EveryTeamResult all = referenceDrawEveryTeam(c.seed << 8, c.questions, 27);
                expectSame("reference attempts", std::to_string(c.questions), all.attempts == c.attempts);
                for (int men = 1; men <= 9; ++men) {
                    for (int women = 1; women <= 9; ++women, ++draws) {
                        DrawResult want{all.drawn, all.men[static_cast<std::size_t>(men)],
                                        all.women[static_cast<std::size_t>(women)], all.stateAfter, all.toss,
                                        all.attempts};
                        checkDraw(workers, men, women, c.questions, c.seed << 8, want,
                                  how + ": " + std::to_string(c.questions) + " questions, " + std::to_string(men) +
                                      " men, " + std::to_string(women) + " women");
                    }
                }
            }
            for (const SlowSeed& slow : kSlowestSeeds) {
                const Game names = gameFor(9, 9, 21);
                const DrawResult want = referenceDraw(slow.seed << 8, 21, 27, names.menNames, names.womenNames);
                expectSame("reference attempts", std::to_string(slow.seed), want.attempts == slow.attempts);
                checkDraw(workers, 9, 9, 21, slow.seed << 8, want, how + ": seed " + std::to_string(slow.seed));
                ++draws;
            }
        }
    }
    std::printf("%ld draws with %zu kernels on %d threads, %d differences\n", draws, drawKernels().size(),
                kCheckThreads, failures);
    return failures == 0 ? 0 : 1;
}

double drawMilliseconds(DrawKernel kernel) {
    Game game = gameFor(9, 9, 21);
    game.console.randomState = kSlowestSeeds[0].seed << 8;
    DrawWorkers workers = checkWorkers();
    workers.kernel = kernel;
    const auto start = std::chrono::steady_clock::now();
    drawFromCurrentState(game, workers);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int time() {
    const DrawKernel best = bestDrawKernel();
    const char* name = drawKernel(best).name;
    if (kCheckThreads > 1) {  // as the page makes it once its workers are loaded
        const auto start = std::chrono::steady_clock::now();
        warmDraw(checkWorkers(), 16384);
        std::printf("warm-up draw on %d threads: %.1f ms\n", kCheckThreads,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("kernel %s: first draw %.1f ms\n", name, drawMilliseconds(best));
    for (int i = 0; i < 5; ++i) std::printf("kernel %s: warm draw %.1f ms\n", name, drawMilliseconds(best));
    if (best != DrawKernel::portable)
        for (int i = 0; i < 3; ++i)
            std::printf("kernel portable: warm draw %.1f ms\n", drawMilliseconds(DrawKernel::portable));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "time") == 0) return time();
    return check();
}
