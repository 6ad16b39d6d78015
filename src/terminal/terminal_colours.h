// The 16 PC text colours on a terminal.
//
// Invariants: PC colour numbers run 0 to 15 in the PC's order (1 blue, 4 red,
// 6 brown); the terminal's first eight colours are in the ANSI order (1 red,
// 4 blue, 3 yellow). With 256 colours only the fixed entries 16 to 255 are
// used, so the game looks the same whatever the user's theme; the background
// is then entry 16, black.
#pragma once

struct TerminalColour {
    int index = -1;     // the terminal's colour number; -1 on a terminal without colours
    bool bold = false;  // brightness comes from bold where the terminal has too few colours
};

// The terminal colour for PC colour pc (0 to 15) on a terminal of colourCount colours.
TerminalColour terminalColour(int pc, int colourCount);

// The terminal's black, for the background.
int terminalBlack(int colourCount);
