// What the game waits for next, told to the display: for a display that lets
// players far from the keyboard take part (their phones), so that each one
// can be shown when it is their turn and what the turn asks. A display that
// has no such players ignores it.
//
// Invariants: the words are the display's, not the game's: a side of the
// table (0 or 1) and a seat on it (counted from 0), or nobody in particular
// (-1); texts are code page 437, as on the grid. A turn is told before the
// game waits for its first key and again whenever the same wait starts over
// (a refused name), so the last turn told is always what the keys now do.
#pragma once

#include <vector>

#include "console/text.h"

enum class Asked {
    Nothing,   // the game shows things by itself (the analysis); no key matters
    Count,     // a count of players for the side, one key 1 to 9
    Number,    // a number from `least` to `most` (preset `preset`): digits, then Enter
    Name,      // the seat's name: its keys one by one, then Enter
    AnyKey,    // any key moves on (a side's opening, a player's announcement)
    Option,    // one of the keys 1 to options.size() whose option is not empty
    Results,   // the seat's own result lines, shown from now on; no key matters
    End,       // the game is over
};

struct Turn {
    Asked asked = Asked::Nothing;
    int side = -1;  // 0 or 1; -1 for nobody in particular
    int seat = -1;  // 0 up; -1 for nobody in particular
    Text name{};      // the seat's name on screen, once it has one
    Text question{};  // Option: the question; Number: the prompt
    // Option: in the order shown, key 1 first; empty where a key shows nothing.
    std::vector<Text> options{};
    int least = 0, most = 0, preset = 0;  // Number
    int number = 0, of = 0;     // Option: question `number` of `of`
    std::vector<Text> lines{};  // Results: the seat's lines, as shown
};
