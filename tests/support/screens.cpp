/*
 * Runs the game's own code on a scripted display until it returns or ScriptEnded cuts it short,
 * then hands back what was shown. Both displays are declared outside the try block, so their
 * screens outlive the exception.
 */
#include "support/screens.h"

#include "play/driver.h"
#include "results/results.h"
#include "support/scripted_display.h"

namespace {

struct KeepingDisplay : ScriptedDisplay {
    std::vector<Present> presents;
    void present(const Grid& grid, int scrolledRows) override {
        // The base class goes first, so a present it ends by throwing is not kept.
        ScriptedDisplay::present(grid, scrolledRows);
        presents.push_back({grid, scrolledRows});
    }
};

}  // namespace

Grid titleScreen() { return screenAfter({}); }

Grid screenAfter(const std::vector<std::string>& keys) {
    ScriptedDisplay display;
    for (const std::string& key : keys) display.press(key);
    try {
        runGame(display);
    } catch (const ScriptEnded&) {
    }
    return display.screen();
}

std::vector<Present> resultsShowPresents(double seconds) {
    KeepingDisplay display;
    Game game;
    game.console.display = &display;
    openDisplay(game.console);
    game.settings = {2, 2, 4};
    createLists(game);
    game.menNames = {"MARCO", "LUCA"};
    game.womenNames = {"GIULIA", "SARA"};
    // Four different counts, so no two couples tie; no questions are played for them.
    game.affinityTable = {{4, 1}, {2, 3}};  // equal answer pairs of each couple
    buildRankings(game);
    display.setClockLimit(seconds);
    try {
        runResultsShow(game);
    } catch (const ScriptEnded&) {
    }
    return display.presents;
}
