// Creating the game's lists: every list at its final size in one step, so
// nothing is created or resized later.
#include "game/game.h"

void createLists(Game& game) {
    const auto& s = game.settings;
    game.menNames.assign(s.menCount, Text{});
    game.womenNames.assign(s.womenCount, Text{});
    game.menAnswers.assign(s.menCount, Text{});
    game.womenAnswers.assign(s.womenCount, Text{});
    game.drawnQuestions.assign(s.questionsPerPerson + 1, 0);
    game.affinityTable.assign(s.menCount, std::vector<int>(s.womenCount, 0));
    game.coupleLines.assign(s.menCount * s.womenCount, Text{});
    game.coupleScores.assign(s.menCount * s.womenCount, 0);
}
