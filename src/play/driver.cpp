// The game's one straight run: title, setup, names, draw, questions, results.
#include "play/driver.h"

#include "game/colours.h"
#include "game/question_draw.h"
#include "game/setup_screen.h"
#include "players/players.h"
#include "results/results.h"

namespace {

// Each line is 29 codes wide, the title's being 21 letters, a blank on either side and three
// border codes at each end; a line of another width would break the right edge.
const char* const kTitleBox[] = {
    "\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2",
    "\xB2\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB2",
    "\xB2\xB1\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB1\xB2",
    "\xB2\xB1\xB0                       \xB0\xB1\xB2",
    "\xB2\xB1\xB0 AMORICOMPATIBILIMETRO \xB0\xB1\xB2",
};
// The box's rows, top to bottom, as lines of kTitleBox: it mirrors itself.
constexpr int kTitleOrder[] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
// Nine rows starting here fill rows 7 to 15, with the title on row 11.
constexpr int kTitleTopRow = 7;
constexpr int kTitleColumn = 26;

}  // namespace

void drawTitleBox(Console& con) {
    int row = kTitleTopRow;
    for (int line : kTitleOrder) {
        moveCursor(con, row++, kTitleColumn);
        printText(con, kTitleBox[line]);
        endLine(con);
    }
}

void playGame(Game& game) {
    Console& con = game.console;
    openDisplay(con);
    clearScreen(con);
    setColour(con, kTitleColour);
    drawTitleBox(con);
    // Counted before setup, which takes the size as an argument.
    game.bankSize = countBank(game.bank);

    game.settings = runSetupScreen(con, game.bankSize);
    // Must precede enterNames, which stores names by slot index and never grows the list.
    createLists(game);

    enterNames(game, Group::Men);
    enterNames(game, Group::Women);

    drawQuestions(game);
    // The coin settles only which group answers first: 0 means the men.
    if (tossCoin(game) == 0) {
        runQuestioningPhase(game, Group::Men);
        runQuestioningPhase(game, Group::Women);
    } else {
        runQuestioningPhase(game, Group::Women);
        runQuestioningPhase(game, Group::Men);
    }

    showAnalysisScreen(game);
    computeAffinities(game);
    buildRankings(game);
    // Must not return: leaving a [[noreturn]] function is undefined behaviour.
    runResultsShow(game);
}

int runGame(Display& display) {
    Game game;
    game.console.display = &display;
    try {
        playGame(game);
    } catch (const GameOver& over) {
        return over.status;
    }
}
