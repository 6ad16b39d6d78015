// Display, keyboard, clock and random seeding: the console's dealings with
// its display.
#include "console/console.h"

#include <cstring>

// Links the Console's state with its Display, which must be set before openDisplay is called.
// Drawing only marks the grid as changed; waitOnDisplay shows it, then checks for a signal or an
// end request, so a loop that polls keys without waiting would neither show anything new nor
// notice that the game should end. openDisplay resets screen state but leaves the random state
// alone.
void openDisplay(Console& con) {
    con.display->open();
    con.grid = Grid{};
    con.row = 1;
    con.column = 1;
    con.colour = 15;
    con.changed = true;
    con.scrolledRows = 0;
}

void endProgram(Console& con, int status) {
    if (con.display) {
        con.display->tell(Turn{Asked::End});
        con.display->close();
    }
    throw GameOver{status};
}

Text pollKey(Console& con) {
    Text key;
    if (!con.display->readKey(key)) return Text{};
    return key;
}

float secondsSinceMidnight(Console& con) {
    long cs = con.display->centisecondsSinceMidnight();
    return static_cast<float>(static_cast<double>(cs / 100) + static_cast<double>(cs % 100) / 100.0);
}

void waitOnDisplay(Console& con, Waiting what, int milliseconds) {
    if (con.changed) {
        con.display->present(con.grid, con.scrolledRows);
        con.changed = false;
        con.scrolledRows = 0;
    }
    con.display->wait(what, milliseconds);
    if (int sig = con.display->pendingSignal()) endProgram(con, 128 + sig);
    if (con.display->endRequested()) endProgram(con);
}

void tellTurn(Console& con, const Turn& turn) { con.display->tell(turn); }

void seedRandom(Console& con, double x) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&bits, &x, sizeof bits);  // the double's bit pattern
    // For x = 1.0 the bits are 3FF0000000000000 in hexadecimal, so s is 3FF0. Only the upper 16
    // bits of the state are replaced: with a low byte of 0 the state becomes 3FF000.
    auto s = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFFu);
    con.randomState = (con.randomState & 0xFFu) | (s << 8);
}
