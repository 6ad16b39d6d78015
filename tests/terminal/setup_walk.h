// The setup screen walked through in tmux, for every terminal test that
// needs a game past it: each question waited for, then given its key, since
// the game throws away keys typed ahead.
#pragma once

#include <string>

#include "terminal/tmux_session.h"

namespace tmuxtest {

// The question count's field after the digits typed into the default 10:
// the last two codes typed, as a number right-aligned in two columns.
inline std::string countFieldShown(const std::string& digits) {
    std::string field = "10";
    for (char d : digits) field = field.substr(1) + d;
    const std::string number = std::to_string(std::stoi(field));
    return std::string(2 - number.size(), ' ') + number;
}

// Answers the men's and the women's questions and waits for the question
// count's field. False as soon as a question does not come.
inline bool answerCounts(const Session& game, int men, int women) {
    if (!game.waitForText("Quanti uomini")) return false;
    game.key(std::to_string(men));
    if (!game.waitForText("Quante donne")) return false;
    game.key(std::to_string(women));
    return game.waitForText("Risposta: 10");
}

// The whole setup: the counts, the question count typed as its digits (none:
// the default 10), Enter, and the men's name screen.
inline bool setupToNames(const Session& game, int men, int women, const std::string& questionDigits = "") {
    if (!answerCounts(game, men, women)) return false;
    for (std::size_t i = 0; i < questionDigits.size(); ++i) {
        game.key(std::string(1, questionDigits[i]));
        if (!game.waitForText("Risposta: " + countFieldShown(questionDigits.substr(0, i + 1)))) return false;
    }
    game.key("Enter");
    return game.waitForText("INSERIMENTO NOMI UOMINI.");
}

}  // namespace tmuxtest
