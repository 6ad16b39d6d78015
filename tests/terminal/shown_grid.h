// What a terminal shows, compared cell by cell with the game's own grid (the
// screens of tests/support, drawn by the game's code): every glyph as the
// code page 437 chart draws its code, and every non-blank cell in its PC
// colour as the terminal numbers it. So no terminal test restates a
// screen's layout.
#pragma once

#include <string>
#include <vector>

#include "console/grid.h"
#include "pc/cp437_chart.h"
#include "terminal/tmux_session.h"

namespace tmuxtest {

// A PC colour as a terminal shows it: its colour number and bold.
struct Shown {
    int fg;
    bool bold;
};
using TerminalColours = Shown (*)(int pc);

// 256 colours: the palette's fixed entries nearest the PC's.
inline Shown fixed256(int pc) {
    const int table[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    return {table[pc], false};
}
// 8 colours: the ANSI order, bold for the bright half.
inline Shown ansi8(int pc) {
    const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return {table[pc & 7], pc >= 8};
}
// Without colours: the default colour, bold for the bright half.
inline Shown mono(int pc) { return {-1, pc >= 8}; }

// The cells where the screen, from row top + 1 and column left + 1, differs
// from the grid ("row 5 column 31: ..."), at most a screenful of them;
// colours compared only when given. Empty when the two agree.
inline std::vector<std::string> differences(const Screen& screen, const Grid& grid, TerminalColours colours = nullptr,
                                            int top = 0, int left = 0) {
    std::vector<std::string> found;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell cell = grid.at(r, c);
            const std::string glyph = kCp437Chart[cell.code];
            std::size_t i = 0;
            const char32_t want = nextUtf8(glyph, i);
            const ScreenCell& shown = screen.at(r + top, c + left);
            std::string what;
            if (shown.ch != want) {
                what = "shows U+" + std::to_string(static_cast<unsigned>(shown.ch)) + ", not " + glyph;
            } else if (colours && want != U' ') {
                const Shown colour = colours(cell.colour);
                if (shown.fg != colour.fg || shown.bold != colour.bold)
                    what = glyph + " in colour " + std::to_string(shown.fg) + (shown.bold ? " bold" : "") +
                           ", not PC colour " + std::to_string(cell.colour);
            }
            if (what.empty()) continue;
            found.push_back("row " + std::to_string(r) + " column " + std::to_string(c) + ": " + what);
            if (found.size() == 25) return found;
        }
    }
    return found;
}

}  // namespace tmuxtest
