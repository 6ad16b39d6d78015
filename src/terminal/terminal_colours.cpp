// PC colours to terminal colours, for 8, 16 and 256-colour terminals.
#include "terminal/terminal_colours.h"

namespace {

// PC order (black, blue, green, cyan, red, magenta, brown, light grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest fixed entries of the 256-colour palette (6x6x6 cube from 16,
// grey ramp from 232) to the PC palette's 0/85/170/255 levels.
constexpr int kFixed[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace

TerminalColour terminalColour(int pc, int colourCount) {
    pc &= 15;
    if (colourCount >= 256) return {kFixed[pc], false};
    if (colourCount >= 16) return {kAnsi[pc & 7] + (pc & 8), false};
    if (colourCount >= 8) return {kAnsi[pc & 7], (pc & 8) != 0};
    return {-1, (pc & 8) != 0};
}

int terminalBlack(int colourCount) { return colourCount >= 256 ? 16 : 0; }
