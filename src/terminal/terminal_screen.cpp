// Drawing the grid with terminfo strings: scroll, then write what changed.
#include "terminal/terminal_screen.h"

#include <curses.h>

#include "terminal/terminal_colours.h"

namespace {

constexpr int kBlankRun = 6;  // a run of blanks shorter than a cursor move is written over

bool blank(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }

// A blank shows no colour: two blanks look the same whatever their colours.
bool sameLook(const Cell& a, const Cell& b) { return a == b || (blank(a.code) && blank(b.code)); }

}  // namespace

void TerminalScreen::configure(const TerminalCaps& caps, int lines, int columns, int top, int left,
                               const std::array<std::string, 256>& glyphs) {
    caps_ = caps;
    lines_ = lines;
    columns_ = columns;
    top_ = top;
    left_ = left;
    glyphs_ = glyphs;
    cleared();
    forget();
}

void TerminalScreen::cleared() {
    drawn_ = Grid{};
    unknown_.fill(false);
}

void TerminalScreen::forget() {
    stateKnown_ = false;
    regionSet_ = false;
    cursorY_ = cursorX_ = -1;
}

std::string TerminalScreen::param(const std::string& cap, int a) const {
    const char* s = tiparm(cap.c_str(), a);
    return s ? s : "";
}

std::string TerminalScreen::param(const std::string& cap, int a, int b) const {
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? s : "";
}

void TerminalScreen::known(std::string& out) {
    if (stateKnown_) return;
    out += caps_.sgr0;
    stateKnown_ = true;
    fg_ = -1;
    bold_ = false;
    bgSet_ = false;
}

void TerminalScreen::background(std::string& out) {
    known(out);
    if (caps_.colours > 0 && !bgSet_) {
        out += param(caps_.setab, terminalBlack(caps_.colours));
        bgSet_ = true;
    }
}

void TerminalScreen::colour(std::string& out, int pc) {
    known(out);
    TerminalColour want = terminalColour(pc, caps_.colours);
    if (bold_ && !want.bold) {  // only a reset takes bold away
        out += caps_.sgr0;
        fg_ = -1;
        bold_ = false;
        bgSet_ = false;
    }
    if (want.bold && !bold_ && !caps_.bold.empty()) {
        out += caps_.bold;
        bold_ = true;
    }
    if (caps_.colours > 0 && want.index != fg_) {
        out += param(caps_.setaf, want.index);
        fg_ = want.index;
    }
    background(out);
}

void TerminalScreen::moveTo(std::string& out, int y, int x) {
    if (cursorY_ == y && cursorX_ == x) return;
    out += param(caps_.cup, y, x);
    cursorY_ = y;
    cursorX_ = x;
}

std::string TerminalScreen::plain() {
    std::string out;
    if (regionSet_) out += param(caps_.csr, 0, lines_ - 1);
    out += caps_.sgr0;
    forget();
    return out;
}

// One cell at terminal position (y, x), the cursor already there.
void TerminalScreen::put(std::string& out, int y, int x, const Cell& cell) {
    // The terminal's last cell scrolls the screen where the margin wraps at once.
    if (y == lines_ - 1 && x == columns_ - 1 && caps_.am && !caps_.xenl) {
        cursorY_ = cursorX_ = -1;
        return;
    }
    if (blank(cell.code)) {
        background(out);
        out += ' ';
    } else {
        colour(out, cell.colour & 15);
        out += glyphs_[cell.code];
    }
    cursorX_ = x + 1 < columns_ ? x + 1 : -1;  // past the last column the cursor is nowhere sure
    if (cursorX_ < 0) cursorY_ = -1;
}

// Scrolls rows 1 to 24 up inside a scroll region around them. The region
// is set once and stays set until someone else is to write (plain()); cup
// moves anywhere whatever the region, and nothing else is written outside
// rows 1 to 24 in a way that could scroll them.
void TerminalScreen::scrollRowsUp(std::string& out, int rows) {
    const int bottom = top_ + kScrollRows - 1;
    if (!regionSet_) {
        out += param(caps_.csr, top_, bottom);
        regionSet_ = true;
        cursorY_ = cursorX_ = -1;  // setting the region may home the cursor
    }
    if (cursorY_ != bottom) moveTo(out, bottom, 0);  // any column of the bottom row will do
    if (caps_.bce) background(out);                  // so the new rows come up black
    if (!caps_.indn.empty() && (rows > 1 || caps_.ind.empty())) {
        out += param(caps_.indn, rows);
    } else {
        for (int i = 0; i < rows; ++i) out += caps_.ind;
    }
    cursorY_ = cursorX_ = -1;  // a line feed may also return the carriage
    for (int r = 1; r <= kScrollRows; ++r) {
        bool scrolledIn = r + rows > kScrollRows;
        for (int c = 1; c <= kColumns; ++c) drawn_.at(r, c) = scrolledIn ? Cell{} : drawn_.at(r + rows, c);
        if (scrolledIn) unknown_[r] = !caps_.bce;
        else unknown_[r] = unknown_[r + rows];
    }
}

// Terminal row r (of the grid's 25) brought to show row `from` of wanted.
void TerminalScreen::bringRow(std::string& out, int r, const Grid& wanted, int from) {
    if (unknown_[r])
        paintRow(out, r, wanted, from);
    else
        updateRow(out, r, wanted, from);
}

// A row the terminal may show anything on: all of it, margins included.
void TerminalScreen::paintRow(std::string& out, int r, const Grid& wanted, int from) {
    const int y = top_ + r - 1;
    moveTo(out, y, 0);
    for (int x = 0; x < left_; ++x) put(out, y, x, Cell{});
    for (int c = 1; c <= kColumns; ++c) {
        if (cursorX_ < 0) moveTo(out, y, left_ + c - 1);
        put(out, y, left_ + c - 1, wanted.at(from, c));
        drawn_.at(r, c) = wanted.at(from, c);
    }
    for (int x = left_ + kColumns; x < columns_; ++x) {
        if (cursorX_ < 0) moveTo(out, y, x);
        put(out, y, x, Cell{});
    }
    unknown_[r] = false;
}

void TerminalScreen::updateRow(std::string& out, int r, const Grid& wanted, int from) {
    const int y = top_ + r - 1;
    for (int c = 1; c <= kColumns; ++c) {
        if (sameLook(wanted.at(from, c), drawn_.at(r, c))) continue;
        // On a terminal that erases in the background colour, a row that is
        // blank from here on is one erase away.
        if (caps_.bce && !caps_.el.empty() && left_ + kColumns == columns_) {
            int k = c;
            while (k <= kColumns && blank(wanted.at(from, k).code)) ++k;
            if (k > kColumns) {
                moveTo(out, y, left_ + c - 1);
                background(out);
                out += caps_.el;
                for (int j = c; j <= kColumns; ++j) drawn_.at(r, j) = Cell{};
                return;
            }
        }
        const int x = left_ + c - 1;
        // A short run of blanks that look the same is cheaper to write over
        // than to move across.
        if (cursorY_ == y && cursorX_ >= left_ && cursorX_ < x && x - cursorX_ <= kBlankRun) {
            bool blanks = true;
            for (int k = cursorX_ - left_ + 1; k < c && blanks; ++k) blanks = blank(wanted.at(from, k).code);
            if (blanks) {
                for (int k = cursorX_ - left_ + 1; k < c; ++k) put(out, y, left_ + k - 1, Cell{});
            }
        }
        moveTo(out, y, x);
        put(out, y, x, wanted.at(from, c));
        drawn_.at(r, c) = wanted.at(from, c);
    }
}

std::string TerminalScreen::update(const Grid& wanted, int scrolledRows) {
    std::string out;
    const bool scroll = scrolledRows > 0 && scrolledRows < kScrollRows && !caps_.csr.empty() &&
                        !caps_.cup.empty() && (!caps_.ind.empty() || !caps_.indn.empty());
    int first = 1;
    if (scroll) {
        // The rows that stay on screen are brought up to date where they
        // stand before the scroll: a line just printed on the bottom row is
        // written there, and the scroll that follows starts where it ended.
        for (int r = 1; r + scrolledRows <= kScrollRows; ++r) bringRow(out, r + scrolledRows, wanted, r);
        scrollRowsUp(out, scrolledRows);
        first = kScrollRows - scrolledRows + 1;
    }
    for (int r = first; r <= kRows; ++r) bringRow(out, r, wanted, r);
    return out;
}
