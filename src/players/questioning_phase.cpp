// A questioning phase: the drawn questions put to every player of one group.
//
// Invariants: the screen is cleared only for the opening screen, for each
// player's announcement and for each player's question page; from one
// question to the next the page is redrawn in place. A player's answer
// string is emptied when the turn begins and gets one bank-position digit
// per question, so it holds exactly N digits when the turn ends. ESC ends the
// game only through the one-second pause of the opening screen.
#include "players/players.h"

#include "game/colours.h"
#include "game/waiting.h"

namespace {

constexpr int kOpeningRow = 12;
constexpr int kOpeningColumn = 24;
constexpr int kAnnouncementRow = 12;
constexpr int kPageTitleRow = 1;
constexpr int kPageTitleColumn = 30;
constexpr int kNameWidth = 10;
constexpr int kAfterName = 10;  // blanks between the name and the question number

struct GroupTexts {
    int colour;
    const char* opening;      // 33 codes, from kOpeningColumn
    const char* headerLabel;  // 41 codes, columns 1 to 41 of the header row
};

const GroupTexts kMenTexts{kMenColour, "ORA FACCIO LE DOMANDE AGLI UOMINI", "         DOMANDE UOMINI.           Nome: "};
const GroupTexts kWomenTexts{kWomenColour, "ORA FACCIO LE DOMANDE ALLE DONNE ", "         DOMANDE DONNE.            Nome: "};

}  // namespace

void runQuestioningPhase(Game& game, Group group) {
    Console& con = game.console;
    const GroupTexts& texts = group == Group::Men ? kMenTexts : kWomenTexts;

    clearScreen(con);
    moveCursor(con, kOpeningRow, kOpeningColumn);
    setColour(con, texts.colour);
    printText(con, texts.opening);
    endLine(con);
    pauseOneSecond(con);
    // The group's first player takes the opening's key.
    tellTurn(con, {.asked = Asked::AnyKey, .side = sideOf(group), .seat = 0, .name = names(game, group)[0]});
    waitKey(con);

    for (int slot = 0; slot < groupCount(game, group); ++slot) {
        const Text& name = names(game, group)[slot];
        Text& answer = answers(game, group)[slot];
        answer.clear();

        const Text call = "DOMANDE PER " + name;
        setColour(con, kTitleColour);
        clearScreen(con);
        moveCursor(con, kAnnouncementRow, centredColumn(call));
        printText(con, call);
        endLine(con);
        const Turn turn{.asked = Asked::AnyKey, .side = sideOf(group), .seat = slot, .name = name};
        tellTurn(con, turn);
        waitKey(con);

        setColour(con, texts.colour);
        clearScreen(con);
        moveCursor(con, kPageTitleRow, kPageTitleColumn);
        printText(con, "AMORICOMPATIBILIMETRO");
        endLine(con);

        for (int q = 1; q <= game.settings.questionsPerPerson; ++q) {
            setColour(con, kTitleColour);
            moveCursor(con, kQuestionHeaderRow, 1);
            printText(con, texts.headerLabel);
            printText(con, leftAligned(name, kNameWidth));
            printText(con, blanks(kAfterName));
            answer += askQuestion(game, q, turn);
        }
    }
}
