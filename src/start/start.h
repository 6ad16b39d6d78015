// Where the program's entry point and each native display's start function
// meet: what the command line asks of a display, and what a display says
// when it will not start or can no longer go on. Nothing of the game and
// nothing of any display.
//
// Invariants: every complaint a display makes is one Message row of its
// own, the English and the Italian side by side with the same "{}" holes in
// the same order, so that a text cannot drift from its translation and a
// new display adds its rows in its own room; the program puts a row into
// the players' language at the one point where it prints it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One text of the program, in the players' two languages.
struct Message {
    std::string_view english;
    std::string_view italian;
};

// Memory ran out: the program's own words for it, which a display hands
// back too when a refusal of its own is only memory running short.
inline constexpr Message kOutOfMemoryMessage{"out of memory", "memoria esaurita"};

// A complaint as a display makes it: the row that words it and what fills
// its holes, in order (a size, a terminal type, a library's own words).
struct Complaint {
    const Message* message = nullptr;
    std::vector<std::string> parts;
};

// What the command line asks of a display as it starts it.
struct DisplayRequest {
    bool fullscreen = false;  // fill the screen, where the display can
    // How the program says in one line why it ends, for a display that
    // finds itself gone where no reason can be handed back (a lost
    // connection to its server); nullptr for a plain line.
    void (*complain)(const Complaint& what) = nullptr;
};
