// The renderer's cost: a whole screen, one changed row, and one scroll of
// the window with a new bottom line (a step of the results show).
#include <benchmark/benchmark.h>

#include <memory>

#include "pixels/picture.h"

namespace {

// Fills each cell with a code from 33 to 232 and a colour from 1 to 15, so no cell has colour 0;
// cell (1, 1) gets code 41 and colour 3.
Grid fullGrid() {
    Grid grid;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            grid.at(r, c) = Cell{static_cast<std::uint8_t>(33 + (r * 7 + c) % 200), static_cast<std::uint8_t>(1 + (r + c) % 15)};
    return grid;
}

void WholeScreen(benchmark::State& state) {
    const Grid grid = fullGrid();
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        renderPicture(grid, *picture);
        benchmark::DoNotOptimize(picture->pixels.data());
    }
}
BENCHMARK(WholeScreen);

void OneChangedRow(benchmark::State& state) {
    Grid shown = fullGrid();
    auto picture = std::make_unique<Picture>();
    // Drawn before the timed loop, so the first update starts from a picture that already matches
    // shown.
    renderPicture(shown, *picture);
    Grid wanted = shown;
    int n = 0;
    for (auto _ : state) {
        // Only row 12 changes, and only the code, not the colour: n = 0 puts A in column 1, n = 1
        // puts B in column 2, and the column wraps after kColumns.
        wanted.at(12, 1 + n % kColumns).code = static_cast<std::uint8_t>(65 + n % 26);  // a letter typed
        ++n;
        benchmark::DoNotOptimize(updatePicture(*picture, shown, wanted, 0));
    }
}
BENCHMARK(OneChangedRow);

void ScrollAndNewLine(benchmark::State& state) {
    Grid shown = fullGrid();
    auto picture = std::make_unique<Picture>();
    renderPicture(shown, *picture);
    Grid wanted = shown;
    int n = 0;
    for (auto _ : state) {
        // The scroll comes before the writing, or the new line would move up with the others.
        wanted.scrollRowsUp();
        // Adding n shifts the letters each time, so the new line differs from the one just
        // scrolled away: column 20 gets U at n = 0, then V.
        for (int c = 20; c < 60; ++c) wanted.at(24, c) = Cell{static_cast<std::uint8_t>(65 + (n + c) % 26), 3};
        ++n;
        // The 1 stands for the single scroll above; OneChangedRow, which scrolls nothing, passes
        // 0.
        benchmark::DoNotOptimize(updatePicture(*picture, shown, wanted, 1));
    }
}
BENCHMARK(ScrollAndNewLine);

}  // namespace

BENCHMARK_MAIN();
