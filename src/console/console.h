// The console: the screen grid with its cursor and colour, the keyboard, the
// clock and the one random generator, as plain procedures over a Console.
// The cursor column runs from 1 to 81; 81 means "past the end of the row",
// the state right after a code was drawn in column 80. It knows nothing of
// the game.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "console/grid.h"
#include "console/text.h"
#include "console/display.h"

struct Console {
    Display* display = nullptr;
    Grid grid;
    int row = 1;
    int column = 1;
    int colour = 15;
    std::uint32_t randomState = 327680;  // 24 bits
    bool changed = false;   // drawn on since the display last showed the grid
    int scrolledRows = 0;   // scrolls of rows 1 to 24 since the display last showed it
};

// Thrown once the display is closed, to end the game from any depth, with
// the exit status. A signal that asked for the end stays the display's to
// tell (pendingSignal), so that the program ends by it once the display is
// given back.
struct GameOver {
    int status = 0;
};

void openDisplay(Console& con);
// Tells the display the game is over, gives it back and throws GameOver.
[[noreturn]] void endProgram(Console& con, int status = 0);

void clearScreen(Console& con);
void setColour(Console& con, int colour);
void moveCursor(Console& con, int row, int column);
// The column a text starts in to stand centred on its row: (80 - length) / 2,
// rounded down.
int centredColumn(const Text& text);
// Draws one code by the control-code rules (beep, tab, line end, cursor moves).
void drawCode(Console& con, int code);
// One print item: starts on the next row when it does not fit behind what is
// already on the row.
void printText(Console& con, const Text& text);
void printNumber(Console& con, double x);
void endLine(Console& con);
void tabTo(Console& con, int column);
// Literal text with "#" runs as right-aligned number fields; runs on past
// column 80 without the item rule.
void printFormatted(Console& con, const Text& format, std::initializer_list<double> values);

// The oldest waiting key ("" when none): one code, or code 0 and a scan code.
Text pollKey(Console& con);
float secondsSinceMidnight(Console& con);
// One step of a waiting loop: shows the grid if it changed, sleeps in the
// display (for a key: until one waits; for the clock: about milliseconds),
// and ends the program if a signal or the display asked for it.
void waitOnDisplay(Console& con, Waiting what, int milliseconds = -1);

// Tells the display what the game waits for next (console/turn.h).
void tellTurn(Console& con, const Turn& turn);

// The generator: state <- (state * kRandomMultiplier + kRandomIncrement)
// mod 2^24. The low 24 bits of a product and a sum depend only on the low 24
// bits of what goes in, so a caller may keep the state unmasked in 32 bits,
// step it many times and mask once when a number is read.
constexpr std::uint32_t kRandomMultiplier = 16598013u;
constexpr std::uint32_t kRandomIncrement = 12820163u;
constexpr std::uint32_t kRandomMask = 0xFFFFFFu;
constexpr std::uint32_t randomStep(std::uint32_t state) { return state * kRandomMultiplier + kRandomIncrement; }

void seedRandom(Console& con, double x);
inline float nextRandom(Console& con) {
    con.randomState = randomStep(con.randomState) & kRandomMask;
    return static_cast<float>(con.randomState) * (1.0f / 16777216.0f);
}
