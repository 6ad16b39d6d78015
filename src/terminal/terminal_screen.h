// The grid drawn on a terminal with its terminfo strings: works out the
// bytes that bring what the terminal shows to a wanted grid.
//
// Invariants: `drawn` is what the terminal shows in the grid's area, except
// on rows marked unknown, which are painted whole (margins included) at the
// next update. Every blank is black: the background colour is set before any
// blank is written, and a blank never needs a colour of its own. When the
// console says rows 1 to 24 scrolled, they are scrolled on the terminal
// inside a scroll region and only what is new is written: rows that stay are
// written before the scroll, where they stand, rows scrolled in after it. On
// a terminal without background colour erase the rows scrolled in come up in
// the terminal's own background, so they are painted. The scroll region, once
// set, stays set until plain(), which puts the whole screen back as the
// region for whoever writes next. The colour, attribute, region and cursor
// position last sent are tracked, so nothing is sent twice; after plain()
// they are unknown, as whoever writes next may change them.
#pragma once

#include <array>
#include <string>

#include "console/grid.h"

struct TerminalCaps {
    // terminfo strings, parameters still in them; empty when the terminal lacks one
    std::string cup, csr, ind, indn, el, setaf, setab, sgr0, bold;
    bool bce = false;   // erasing and scrolling fill with the current background
    bool am = false;    // writing the last column wraps
    bool xenl = false;  // ... but only when the next character comes
    int colours = 0;    // 0 for a terminal without colours
};

class TerminalScreen {
public:
    // The terminal's capabilities, size and where the grid's top left cell
    // goes (0-based); the glyph written for each code, as UTF-8.
    void configure(const TerminalCaps& caps, int lines, int columns, int top, int left,
                   const std::array<std::string, 256>& glyphs);
    // The bytes that make the terminal show `wanted`, rows 1 to 24 having
    // scrolled up by scrolledRows since the last update.
    std::string update(const Grid& wanted, int scrolledRows);
    // Attributes back to normal, for whoever writes next.
    std::string plain();

private:
    // The terminal was just cleared to black blanks.
    void cleared();
    // Cursor position and attributes are no longer what this screen sent.
    void forget();
    std::string param(const std::string& cap, int a) const;
    std::string param(const std::string& cap, int a, int b) const;
    void moveTo(std::string& out, int y, int x);
    void background(std::string& out);
    void colour(std::string& out, int pc);
    void known(std::string& out);
    void put(std::string& out, int y, int x, const Cell& cell);
    void scrollRowsUp(std::string& out, int rows);
    void bringRow(std::string& out, int r, const Grid& wanted, int from);
    void paintRow(std::string& out, int r, const Grid& wanted, int from);
    void updateRow(std::string& out, int r, const Grid& wanted, int from);

    TerminalCaps caps_;
    std::array<std::string, 256> glyphs_;
    int lines_ = 0, columns_ = 0, top_ = 0, left_ = 0;
    Grid drawn_;
    std::array<bool, kRows + 1> unknown_{};
    bool stateKnown_ = false;  // attributes below are what the terminal has
    int fg_ = -1;
    bool bold_ = false;
    bool bgSet_ = false;
    bool regionSet_ = false;  // the scroll region is rows 1 to 24 of the grid
    int cursorY_ = -1, cursorX_ = -1;  // -1: unknown
};
