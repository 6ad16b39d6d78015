// The terminal's pure mappings, each walked whole against a table written
// here: PC colours on 8, 16 and 256-colour terminals, and curses keys as the
// PC keys they are (the PC keys' own codes are the PC key table's, tested
// with it); and its pure string work: terminfo strings without their
// padding, the small-window notice.
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc_key_chart.h"
#include "pc/pc_keys.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_notice.h"
#include "terminal/terminal_terminfo.h"

namespace {

std::string one(int code) { return std::string(1, static_cast<char>(code)); }
// What a PC key gives, by the PC keyboard's chart.
std::string pc(PcKey key, PcModifier modifier = PcModifier::None) { return pcchart::keyText(key, modifier); }
constexpr PcModifier kShift = PcModifier::Shift, kCtrl = PcModifier::Ctrl, kAlt = PcModifier::Alt;

TEST(Colours, PcColoursOnEachKindOfTerminal) {
    struct Row {
        const char* name;
        int fixed256;   // nearest fixed entry of the 256-colour palette
        int ansi16;     // ANSI number on a 16-colour terminal
        int ansi8;      // and on an 8-colour one, bright by bold
        bool bold8;
    };
    // PC palette levels 0/170 (and 85/255 for the bright half); the 256-colour
    // cube has levels 0,95,135,175,215,255 from 16 and the grey ramp 8+10k from 232.
    const Row rows[16] = {
        {"black", 16, 0, 0, false},          {"blue", 19, 4, 4, false},
        {"green", 34, 2, 2, false},          {"cyan", 37, 6, 6, false},
        {"red", 124, 1, 1, false},           {"magenta", 127, 5, 5, false},
        {"brown", 130, 3, 3, false},         {"light grey", 248, 7, 7, false},
        {"dark grey", 240, 8, 0, true},      {"light blue", 63, 12, 4, true},
        {"light green", 83, 10, 2, true},    {"light cyan", 87, 14, 6, true},
        {"light red", 203, 9, 1, true},      {"light magenta", 207, 13, 5, true},
        {"yellow", 227, 11, 3, true},        {"white", 231, 15, 7, true},
    };
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(rows[pc].name);
        EXPECT_EQ(terminalColour(pc, 256).index, rows[pc].fixed256);
        EXPECT_FALSE(terminalColour(pc, 256).bold);
        EXPECT_EQ(terminalColour(pc, 16).index, rows[pc].ansi16);
        EXPECT_FALSE(terminalColour(pc, 16).bold);
        EXPECT_EQ(terminalColour(pc, 8).index, rows[pc].ansi8);
        EXPECT_EQ(terminalColour(pc, 8).bold, rows[pc].bold8);
        EXPECT_EQ(terminalColour(pc, 0).index, -1);
        EXPECT_EQ(terminalColour(pc, 0).bold, rows[pc].bold8);
    }
    EXPECT_EQ(terminalBlack(256), 16);
    EXPECT_EQ(terminalBlack(16), 0);
    EXPECT_EQ(terminalBlack(8), 0);
}

TEST(Keys, CursesKeyCodes) {
    struct Row {
        int key;
        std::string text;
    };
    const std::vector<Row> rows = {
        {KEY_UP, pc(PcKey::Up)},         {KEY_DOWN, pc(PcKey::Down)},       {KEY_LEFT, pc(PcKey::Left)},
        {KEY_RIGHT, pc(PcKey::Right)},   {KEY_HOME, pc(PcKey::Home)},       {KEY_END, pc(PcKey::End)},
        {KEY_PPAGE, pc(PcKey::PageUp)},  {KEY_NPAGE, pc(PcKey::PageDown)},  {KEY_IC, pc(PcKey::Insert)},
        {KEY_DC, pc(PcKey::Delete)},
        // the keypad's own codes, numbers lock off: 7 9 5 1 3
        {KEY_A1, pc(PcKey::Home)},       {KEY_A3, pc(PcKey::PageUp)},       {KEY_B2, pc(PcKey::Centre)},
        {KEY_C1, pc(PcKey::End)},        {KEY_C3, pc(PcKey::PageDown)},
        // the shifted grey keys
        {KEY_SR, pc(PcKey::Up, kShift)},        {KEY_SF, pc(PcKey::Down, kShift)},
        {KEY_SLEFT, pc(PcKey::Left, kShift)},   {KEY_SRIGHT, pc(PcKey::Right, kShift)},
        {KEY_SHOME, pc(PcKey::Home, kShift)},   {KEY_SEND, pc(PcKey::End, kShift)},
        {KEY_SPREVIOUS, pc(PcKey::PageUp, kShift)}, {KEY_SNEXT, pc(PcKey::PageDown, kShift)},
        {KEY_SIC, pc(PcKey::Insert, kShift)},   {KEY_SDC, pc(PcKey::Delete, kShift)},
        {KEY_F(1), pc(PcKey::F1)},   {KEY_F(2), pc(PcKey::F2)},   {KEY_F(3), pc(PcKey::F3)},
        {KEY_F(4), pc(PcKey::F4)},   {KEY_F(5), pc(PcKey::F5)},   {KEY_F(6), pc(PcKey::F6)},
        {KEY_F(7), pc(PcKey::F7)},   {KEY_F(8), pc(PcKey::F8)},   {KEY_F(9), pc(PcKey::F9)},
        {KEY_F(10), pc(PcKey::F10)}, {KEY_F(11), pc(PcKey::F11)}, {KEY_F(12), pc(PcKey::F12)},
        // xterm's F13..F24 are Shift with F1..F12, F25..F36 Ctrl, F49..F60 Alt
        {KEY_F(13), pc(PcKey::F1, kShift)},  {KEY_F(22), pc(PcKey::F10, kShift)},
        {KEY_F(23), pc(PcKey::F11, kShift)}, {KEY_F(24), pc(PcKey::F12, kShift)},
        {KEY_F(25), pc(PcKey::F1, kCtrl)},   {KEY_F(34), pc(PcKey::F10, kCtrl)},
        {KEY_F(35), pc(PcKey::F11, kCtrl)},  {KEY_F(36), pc(PcKey::F12, kCtrl)},
        {KEY_F(49), pc(PcKey::F1, kAlt)},    {KEY_F(58), pc(PcKey::F10, kAlt)},
        {KEY_F(59), pc(PcKey::F11, kAlt)},   {KEY_F(60), pc(PcKey::F12, kAlt)},
        {KEY_F(37), ""},       {KEY_F(0), ""},
        {KEY_BTAB, pcchart::backTabText()},   {KEY_BACKSPACE, one(8)}, {KEY_ENTER, one(13)},
        {KEY_MOUSE, ""},       {KEY_PRINT, ""},       {KEY_HELP, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForCode(r.key), r.text) << keyname(r.key);
}

TEST(Keys, ModifiedEditingKeysByName) {
    struct Row {
        const char* name;
        std::string text;
    };
    // xterm's modifier numbers: 5 Ctrl, 3 Alt, 2 Shift, 6 Ctrl+Shift, 4 Alt+Shift.
    const Row rows[] = {
        {"kUP5", pc(PcKey::Up, kCtrl)},   {"kDN5", pc(PcKey::Down, kCtrl)},   {"kLFT5", pc(PcKey::Left, kCtrl)},
        {"kRIT5", pc(PcKey::Right, kCtrl)}, {"kHOM5", pc(PcKey::Home, kCtrl)}, {"kEND5", pc(PcKey::End, kCtrl)},
        {"kPRV5", pc(PcKey::PageUp, kCtrl)}, {"kNXT5", pc(PcKey::PageDown, kCtrl)},
        {"kIC5", pc(PcKey::Insert, kCtrl)},  {"kDC5", pc(PcKey::Delete, kCtrl)},
        {"kUP3", pc(PcKey::Up, kAlt)},    {"kDN3", pc(PcKey::Down, kAlt)},    {"kLFT3", pc(PcKey::Left, kAlt)},
        {"kRIT3", pc(PcKey::Right, kAlt)}, {"kHOM3", pc(PcKey::Home, kAlt)},  {"kEND3", pc(PcKey::End, kAlt)},
        {"kPRV3", pc(PcKey::PageUp, kAlt)}, {"kNXT3", pc(PcKey::PageDown, kAlt)},
        {"kIC3", pc(PcKey::Insert, kAlt)},  {"kDC3", pc(PcKey::Delete, kAlt)},
        {"kUP", ""},  {"kUP2", pc(PcKey::Up, kShift)}, {"kLFT6", pc(PcKey::Left, kCtrl)},
        {"kRIT4", pc(PcKey::Right, kAlt)}, {"kUP7", ""}, {"kxIN", ""}, {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(keyTextForKeyName(r.name), r.text) << r.name;
}

TEST(Terminfo, PaddingIsRemovedAndNothingElse) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},  // vt100's cup
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},                  // vt100's sgr0
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"$<2>\x1b[1m", "\x1b[1m"},
        {"a$<1.5>b$<10*>c$<3/>d$<4*/>e$<.5>f", "abcdef"},
        {"\x1b[K", "\x1b[K"},
        {"", ""},
        {"$<>", "$<>"},        // no number
        {"$<x>", "$<x>"},      // not a number
        {"$<5", "$<5"},        // not closed
        {"$<5x>", "$<5x>"},    // something else before the close
        {"$5>", "$5>"},
        {"100$", "100$"},
        {"$$<2>", "$"},
    };
    for (const Row& r : rows) EXPECT_EQ(withoutPadding(r.in), r.out) << r.in;
}

TEST(Notice, WholeAtEveryWidth) {
    using Lines = std::vector<std::string>;
    const std::string full = "Finestra troppo piccola: ingrandiscila ad almeno 80 x 25.";
    struct Row {
        int columns, rows;
        Lines lines;
    };
    // Wrapped by hand: a word goes to the next line when it and the blank in
    // front of it would pass the last column; the longest wording that fits.
    const std::vector<Row> rows = {
        {79, 24, {full}},
        {57, 1, {full}},
        {56, 2, {"Finestra troppo piccola: ingrandiscila ad almeno", "80 x 25."}},
        {56, 1, {"Finestra troppo piccola: servono 80 x 25."}},
        {40, 20, {"Finestra troppo piccola: ingrandiscila", "ad almeno 80 x 25."}},
        {40, 1, {"Servono 80 x 25."}},
        {20, 10, {"Finestra troppo", "piccola:", "ingrandiscila ad", "almeno 80 x 25."}},
        {13, 6, {"Finestra", "troppo", "piccola:", "ingrandiscila", "ad almeno", "80 x 25."}},
        {12, 6, {"Finestra", "troppo", "piccola:", "servono", "80 x 25."}},
        {12, 4, {"Servono", "80 x 25."}},
        {8, 1, {"80 x 25"}},
        {7, 3, {"80 x 25"}},
        {6, 3, {"80 x", "25"}},
        {3, 3, {"80", "x", "25"}},
        {3, 2, {}},
        {2, 3, {"80", "x", "25"}},
        {1, 25, {}},
        {80, 0, {}},
        {0, 0, {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(tooSmallNotice(r.columns, r.rows), r.lines) << r.columns << " x " << r.rows;
        for (const std::string& line : tooSmallNotice(r.columns, r.rows))
            EXPECT_LE(static_cast<int>(line.size()), r.columns) << r.columns << " x " << r.rows;
    }
}

}  // namespace
