// The window's cost of showing a changed grid: one changed row, and every
// row changed, each scaled, uploaded and presented on a private Xvfb at the
// default 1280 x 960 (and full screen at 1920 x 1080). Run by hand.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/screens.h"
#include "window/window_display.h"
#include "window/xvfb_session.h"

namespace {

// Presents a and b in turn, each time the change from the other, in a
// window on a private Xvfb.
void presentInTurn(benchmark::State& state, bool fullscreen, const Grid& a, const Grid& b) {
    xvfbtest::Server server(1920, 1080);
    if (!server.ok()) {
        state.SkipWithError("no X server");
        return;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    WindowDisplay window;
    Complaint refusal;
    if (!window.start(fullscreen, refusal)) {
        state.SkipWithError(std::string(refusal.message->english).c_str());
        return;
    }
    window.open();
    window.present(a, 0);
    bool flip = false;
    for (auto _ : state) {
        window.present(flip ? a : b, 0);
        flip = !flip;
    }
    window.close();
}

// One changed row: a digit in the middle of the screen goes back and forth.
void presentOneRow(benchmark::State& state, bool fullscreen) {
    const Grid a = titleScreen();
    Grid b = a;
    b.at(12, 40) = Cell{'7', 15};
    presentInTurn(state, fullscreen, a, b);
}

// Every row changed: the title screen and a screen of shaded blocks in turn.
void presentWholeScreen(benchmark::State& state, bool fullscreen) {
    Grid b;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) b.at(r, c) = Cell{static_cast<std::uint8_t>(176 + (r + c) % 3), 3};
    presentInTurn(state, fullscreen, titleScreen(), b);
}

// From nothing to the title screen shown: SDL's video and audio started,
// the window made and shown, the first picture presented (the program's own
// start adds loading it and its libraries).
void BM_StartUpToFirstPicture(benchmark::State& state) {
    xvfbtest::Server server(1920, 1080);
    if (!server.ok()) {
        state.SkipWithError("no X server");
        return;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    const Grid title = titleScreen();
    for (auto _ : state) {
        WindowDisplay window;
        Complaint refusal;
        if (!window.start(false, refusal)) {
            state.SkipWithError(std::string(refusal.message->english).c_str());
            return;
        }
        window.open();
        window.present(title, 0);
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}

void BM_WindowOneRow(benchmark::State& s) { presentOneRow(s, false); }
void BM_WindowWholeScreen(benchmark::State& s) { presentWholeScreen(s, false); }
void BM_FullScreenOneRow(benchmark::State& s) { presentOneRow(s, true); }
void BM_FullScreenWholeScreen(benchmark::State& s) { presentWholeScreen(s, true); }

BENCHMARK(BM_StartUpToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowOneRow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowWholeScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullScreenOneRow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullScreenWholeScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
