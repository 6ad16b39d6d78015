// The results show: headings and ranking lines, one a second, in one endless
// upward scroll. The screen is cleared once; after that every line only ends
// with a line end, so from row 24 on each one scrolls rows 1 to 24 and row 25
// is never written. Every line but the closing one is followed by a pause,
// and a pause is the only place the show reads a key.
#include "game/colours.h"
#include "game/waiting.h"
#include "results/results.h"

namespace {

constexpr int kFirstRow = 12;    // the first heading's row; the show scrolls from row 24 on
constexpr int kLineColumn = 20;  // where every heading and ranking line starts
constexpr int kEmptyLinesAfterClosing = 3;

const Text kCouplesHeading = "CLASSIFICA DELLE COPPIE:";
const Text kMenHeading = "GLI UOMINI PIU' AMATI DALLE DONNE:";
const Text kWomenHeading = "LE DONNE PIU' AMATE DAGLI UOMINI:";
const Text kClosingLine = "Premi ESC per tornare al Men\x97";

void showLine(Console& con, const Text& text) {
    tabTo(con, kLineColumn);
    printText(con, text);
    endLine(con);
}

void showSection(Console& con, int colour, const Text& heading, std::span<const Text> lines) {
    setColour(con, colour);
    showLine(con, heading);
    pauseOneSecond(con);
    for (const Text& line : lines) {
        showLine(con, line);
        pauseOneSecond(con);
    }
    endLine(con);
    pauseOneSecond(con);
}

// Tells the display every player's own lines: the couples the player is in,
// in ranking order, then the player's most-liked line. A couple line holds
// the man's name right-aligned in its first ten codes and the woman's
// left-aligned in codes 14 to 23; a player's line starts with the name
// left-aligned in ten.
void tellResults(Game& game) {
    Console& con = game.console;
    const auto& s = game.settings;
    const int couples = s.menCount * s.womenCount;
    for (Group group : {Group::Men, Group::Women}) {
        for (int seat = 0; seat < groupCount(game, group); ++seat) {
            const Text& own = names(game, group)[seat];
            const Text name = trimRight(leftPart(own, 10));
            Turn turn{.asked = Asked::Results, .side = sideOf(group), .seat = seat, .name = name};
            const Text field = group == Group::Men ? rightAligned(name, 10) : leftAligned(name, 10);
            const int start = group == Group::Men ? 1 : 14;
            for (int k = 0; k < couples; ++k)
                if (middlePart(game.coupleLines[k], start, 10) == field) turn.lines.push_back(game.coupleLines[k]);
            turn.lines.push_back(own);
            tellTurn(con, turn);
        }
    }
}

}  // namespace

void runResultsShow(Game& game) {
    Console& con = game.console;
    const auto& s = game.settings;
    const std::span<const Text> couples = std::span(game.coupleLines).first(s.menCount * s.womenCount);
    const std::span<const Text> men = std::span(game.menNames).first(s.menCount);
    const std::span<const Text> women = std::span(game.womenNames).first(s.womenCount);

    tellResults(game);
    clearScreen(con);
    moveCursor(con, kFirstRow, 1);
    for (;;) {
        showSection(con, kCouplesHeadingColour, kCouplesHeading, couples);
        showSection(con, kMenHeadingColour, kMenHeading, men);
        showSection(con, kWomenHeadingColour, kWomenHeading, women);
        setColour(con, kClosingLineColour);
        showLine(con, kClosingLine);  // the first empty line follows with no pause between
        for (int i = 0; i < kEmptyLinesAfterClosing; ++i) {
            endLine(con);
            pauseOneSecond(con);
        }
    }
}
