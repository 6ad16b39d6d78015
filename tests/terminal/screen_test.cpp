// The bytes the grid renderer sends, worked out by hand for an xterm-style
// terminal of exactly 80 x 25: nothing for an unchanged grid, one scroll and
// the new cells for a scrolled window, blanks that never switch colour, and
// the last cell left alone where writing it would scroll the screen.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "terminal/terminal_screen.h"
#include "pc/cp437_chart.h"

namespace {

TerminalCaps xtermLike(bool bce) {
    return TerminalCaps{.cup = "\x1b[%i%p1%d;%p2%dH",
                        .csr = "\x1b[%i%p1%d;%p2%dr",
                        .ind = "\n",
                        .indn = "",
                        .el = "\x1b[K",
                        .setaf = "\x1b[38;5;%p1%dm",
                        .setab = "\x1b[48;5;%p1%dm",
                        .sgr0 = "\x1b[m",
                        .bold = "\x1b[1m",
                        .bce = bce,
                        .am = true,
                        .xenl = true,
                        .colours = 256};
}

std::array<std::string, 256> chartGlyphs() {
    std::array<std::string, 256> g;
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = kCp437Chart[i];
    return g;
}

Grid withText(Grid g, int row, int column, const std::string& codes, int colour) {
    for (std::size_t i = 0; i < codes.size(); ++i)
        g.at(row, column + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(codes[i]), static_cast<std::uint8_t>(colour)};
    return g;
}

struct Renderer : ::testing::Test {
    TerminalScreen screen;
    void configure(const TerminalCaps& caps) { screen.configure(caps, 25, 80, 0, 0, chartGlyphs()); }
};

TEST_F(Renderer, ChangedCellsOnlyAndNothingTwice) {
    configure(xtermLike(false));
    Grid g = withText(Grid{}, 7, 26, "\xB2\xB1", 4);
    // The first colour comes after a reset, the background once.
    EXPECT_EQ(screen.update(g, 0), "\x1b[7;26H" "\x1b[m" "\x1b[38;5;124m" "\x1b[48;5;16m▓▒");
    EXPECT_EQ(screen.update(g, 0), "");
    // A blank between two texts is written over, in whatever colour is set.
    g = withText(g, 1, 1, "A B", 3);
    g.at(1, 3).colour = 5;
    EXPECT_EQ(screen.update(g, 0), "\x1b[1;1H" "\x1b[38;5;37mA " "\x1b[38;5;127mB");
    // A blank over a blank of another colour shows nothing new.
    g.at(1, 2).colour = 6;
    EXPECT_EQ(screen.update(g, 0), "");
}

TEST_F(Renderer, ScrolledRowsAreOneScrollAndTheNewRow) {
    struct Case {
        bool bce;
        std::string afterScroll;  // what follows the first scroll itself
        std::string secondScroll;
    };
    // Row 24 came in by the scroll: without background colour erase it shows
    // the terminal's own background and is painted whole, black. The scroll
    // region is set once and kept. A line printed on row 24 and scrolled up
    // with the window (as the results show does) is written on row 24 before
    // the scroll, which then needs no cursor move.
    const Case cases[] = {
        {false, "\x1b[24;1H Y" + std::string(78, ' '), "\x1b[24;20HZ\n" "\x1b[24;1H" + std::string(80, ' ')},
        {true, "\x1b[24;2HY", "\x1b[24;20HZ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bce ? "bce" : "no bce");
        configure(xtermLike(c.bce));
        Grid before = withText(Grid{}, 24, 1, "X", 4);
        before = withText(before, 25, 1, "R", 4);
        screen.update(before, 0);
        Grid after = before;
        after.scrollRowsUp();
        after = withText(after, 24, 2, "Y", 4);
        EXPECT_EQ(screen.update(after, 1), "\x1b[1;24r" "\x1b[24;1H\n" + c.afterScroll);
        EXPECT_EQ(screen.update(after, 0), "");
        Grid again = after;
        again.scrollRowsUp();
        again = withText(again, 23, 20, "Z", 4);
        EXPECT_EQ(screen.update(again, 1), c.secondScroll);
        // Before anyone else writes, the whole screen is the region again;
        // the next scroll sets it anew.
        EXPECT_EQ(screen.plain(), "\x1b[1;25r" "\x1b[m");
        again.scrollRowsUp();
        EXPECT_EQ(screen.update(again, 1).rfind("\x1b[1;24r", 0), 0u);
    }
}

TEST_F(Renderer, BrightColoursByBoldOnEightColours) {
    TerminalCaps caps = xtermLike(false);
    caps.colours = 8;
    caps.setaf = "\x1b[3%p1%dm";
    caps.setab = "\x1b[4%p1%dm";
    configure(caps);
    Grid g = withText(Grid{}, 1, 1, "A", 8);  // dark grey: bold black
    g = withText(g, 1, 2, "B", 4);            // red: bold must go, by a reset
    EXPECT_EQ(screen.update(g, 0),
              "\x1b[1;1H" "\x1b[m" "\x1b[1m" "\x1b[30m" "\x1b[40mA" "\x1b[m" "\x1b[31m" "\x1b[40mB");
}

TEST_F(Renderer, LastCellLeftAloneWhereWritingItWouldScroll) {
    TerminalCaps caps = xtermLike(false);
    caps.xenl = false;
    configure(caps);
    Grid g = withText(Grid{}, 25, 79, "YZ", 7);
    EXPECT_EQ(screen.update(g, 0), "\x1b[25;79H" "\x1b[m" "\x1b[38;5;248m" "\x1b[48;5;16mY");
    configure(xtermLike(false));
    EXPECT_EQ(screen.update(g, 0), "\x1b[25;79H" "\x1b[m" "\x1b[38;5;248m" "\x1b[48;5;16mYZ");
}

}  // namespace
