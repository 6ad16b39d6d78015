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

struct GroupTexts {
    int colour;
    const char* opening;      // 33 codes, shown from row 12, column 24
    const char* headerLabel;  // 41 codes, columns 1 to 41 of row 3
};

const GroupTexts kMenTexts{kMenColour, "ORA FACCIO LE DOMANDE AGLI UOMINI", "         DOMANDE UOMINI.           Nome: "};
const GroupTexts kWomenTexts{kWomenColour, "ORA FACCIO LE DOMANDE ALLE DONNE ", "         DOMANDE DONNE.            Nome: "};

}  // namespace

void runQuestioningPhase(Game& game, Group group) {
    Console& con = game.console;
    const GroupTexts& texts = group == Group::Men ? kMenTexts : kWomenTexts;

    clearScreen(con);
    moveCursor(con, 12, 24);
    setColour(con, texts.colour);
    printText(con, texts.opening);
    endLine(con);
    pauseOneSecond(con);
    waitKey(con);

    for (int slot = 0; slot < groupCount(game, group); ++slot) {
        const Text& name = names(game, group)[slot];
        Text& answer = answers(game, group)[slot];
        answer.clear();

        const Text call = "DOMANDE PER " + name;
        setColour(con, kTitleColour);
        clearScreen(con);
        moveCursor(con, 12, static_cast<int>(wholePart((80 - static_cast<double>(call.size())) / 2)));
        printText(con, call);
        endLine(con);
        waitKey(con);

        setColour(con, texts.colour);
        clearScreen(con);
        moveCursor(con, 1, 30);
        printText(con, "AMORICOMPATIBILIMETRO");
        endLine(con);

        for (int q = 1; q <= game.settings.questionsPerPerson; ++q) {
            setColour(con, kTitleColour);
            moveCursor(con, 3, 1);
            printText(con, texts.headerLabel);
            printText(con, leftAligned(name, 10));
            printText(con, blanks(10));
            answer += askQuestion(game, q);
        }
    }
}
