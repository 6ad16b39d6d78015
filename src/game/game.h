// The game state the driver owns and hands to every phase. Lists are created
// once, right after the setup screen, and live until the program ends.
#pragma once

#include <vector>

#include "bank/question_bank.h"
#include "console/console.h"

enum class Group { Men, Women };

struct GameSettings {
    int menCount = 0;            // 1 to 9
    int womenCount = 0;          // 1 to 9
    int questionsPerPerson = 0;  // 3 to 4/5 of the bank
};

struct Game {
    Console console;
    QuestionBank bank;
    int bankSize = 0;
    GameSettings settings;

    // Slot i of a group's names and answers is one player. A name is later
    // replaced by that player's ranking line.
    std::vector<Text> menNames, womenNames;
    std::vector<Text> menAnswers, womenAnswers;  // one bank-position digit per question
    std::vector<int> drawnQuestions;             // slots 1..N hold bank numbers; slot 0 unused
    std::vector<std::vector<int>> affinityTable; // [man][woman]: equal answer pairs (whole counts)
    std::vector<Text> coupleLines;               // M x W ranking lines
    std::vector<int> coupleScores;               // their values, then the players' values
};

inline std::vector<Text>& names(Game& game, Group group) {
    return group == Group::Men ? game.menNames : game.womenNames;
}
inline std::vector<Text>& answers(Game& game, Group group) {
    return group == Group::Men ? game.menAnswers : game.womenAnswers;
}
// The group as the display's side of the table (console/turn.h).
inline int sideOf(Group group) { return group == Group::Men ? 0 : 1; }
inline int groupCount(const Game& game, Group group) {
    return group == Group::Men ? game.settings.menCount : game.settings.womenCount;
}

// Creates every per-player and per-couple list from the settings, each slot
// empty or 0. Called once, when the setup screen has fixed the sizes.
void createLists(Game& game);
