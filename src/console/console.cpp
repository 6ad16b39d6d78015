// Display, keyboard, clock and random seeding: the console's dealings with
// its platform.
#include "console/console.h"

#include <cstring>

void openDisplay(Console& con) {
    con.platform->open();
    con.grid = Grid{};
    con.row = 1;
    con.column = 1;
    con.colour = 15;
    con.changed = true;
    con.scrolledRows = 0;
}

void endProgram(Console& con, int status) {
    if (con.platform) {
        con.platform->tell(Turn{Asked::End});
        con.platform->close();
    }
    throw GameOver{status};
}

Text pollKey(Console& con) {
    Text key;
    if (!con.platform->readKey(key)) return Text{};
    return key;
}

float secondsSinceMidnight(Console& con) {
    long cs = con.platform->centisecondsSinceMidnight();
    return static_cast<float>(static_cast<double>(cs / 100) + static_cast<double>(cs % 100) / 100.0);
}

void waitOnPlatform(Console& con, Waiting what, int milliseconds) {
    if (con.changed) {
        con.platform->present(con.grid, con.scrolledRows);
        con.changed = false;
        con.scrolledRows = 0;
    }
    con.platform->wait(what, milliseconds);
    if (int sig = con.platform->pendingSignal()) endProgram(con, 128 + sig);
    if (con.platform->endRequested()) endProgram(con);
}

void tellTurn(Console& con, const Turn& turn) { con.platform->tell(turn); }

void seedRandom(Console& con, double x) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&bits, &x, sizeof bits);  // the double's bit pattern
    auto s = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFFu);
    con.randomState = (con.randomState & 0xFFu) | (s << 8);
}
