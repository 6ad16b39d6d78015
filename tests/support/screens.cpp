#include "support/screens.h"

#include "play/driver.h"
#include "results/results.h"
#include "support/scripted_platform.h"

namespace {

struct KeepingPlatform : ScriptedPlatform {
    std::vector<Present> presents;
    void present(const Grid& grid, int scrolledRows) override {
        ScriptedPlatform::present(grid, scrolledRows);
        presents.push_back({grid, scrolledRows});
    }
};

}  // namespace

Grid titleScreen() { return screenAfter({}); }

Grid screenAfter(const std::vector<std::string>& keys) {
    ScriptedPlatform platform;
    for (const std::string& key : keys) platform.press(key);
    try {
        runGame(platform);
    } catch (const ScriptEnded&) {
    }
    return platform.screen();
}

std::vector<Present> resultsShowPresents(double seconds) {
    KeepingPlatform platform;
    Game game;
    game.console.platform = &platform;
    openDisplay(game.console);
    game.settings = {2, 2, 4};
    createLists(game);
    game.menNames = {"MARCO", "LUCA"};
    game.womenNames = {"GIULIA", "SARA"};
    game.affinityTable = {{4, 1}, {2, 3}};  // equal answer pairs of each couple
    buildRankings(game);
    platform.setClockLimit(seconds);
    try {
        runResultsShow(game);
    } catch (const ScriptEnded&) {
    }
    return platform.presents;
}
