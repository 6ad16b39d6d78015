// The setup screen and the game walked through in tmux, for every terminal
// test that needs a game past them: each question waited for, then given its
// key, since the game throws away keys typed ahead.
#pragma once

#include <string>
#include <thread>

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

// Where a walk through the game stops: the question count's field, the men's
// name screen, the men's opening screen, the first man's first question, the
// analysis, the results show as it starts, and once its lines have scrolled.
enum class Stage { CountField, Names, GroupOpening, Question, Analysis, Results, ResultsScrolled };

// The row holding a text, or 0.
inline int rowOf(const Screen& s, const std::string& text) {
    for (int r = 1; r <= static_cast<int>(s.rows.size()); ++r)
        if (s.line(r).find(text) != std::string::npos) return r;
    return 0;
}

// Plays from the title to a stage: the counts given, 3 questions, default
// names, every answer 1. False as soon as a screen does not come.
inline bool walkTo(const Session& game, Stage stage, int players = 1) {
    using namespace std::chrono_literals;
    if (stage == Stage::CountField) return answerCounts(game, players, players);
    if (!setupToNames(game, players, players, "3")) return false;
    if (stage == Stage::Names) return true;
    for (const char* header : {"INSERIMENTO NOMI UOMINI.", "INSERIMENTO NOMI DONNE."}) {
        if (!game.waitForText(header)) return false;
        for (int n = 1; n <= players; ++n) {
            if (!game.waitForText("Nome n. " + std::to_string(n) + " :")) return false;
            game.key("Enter");
            if (!game.waitFor([&](const Screen& s) {
                    return s.text(2 * n + 1, 27, 30) == (header[17] == 'U' ? "UOMO" : "DONN") || !s.contains(header);
                }))
                return false;
        }
    }
    for (int group = 0; group < 2; ++group) {
        if (!game.waitForText("ORA FACCIO LE DOMANDE", 10000ms)) return false;
        if (stage == Stage::GroupOpening) return true;
        std::this_thread::sleep_for(1300ms);  // a key during the one-second pause would be taken by it
        game.key("Space");
        for (int p = 0; p < players; ++p) {
            if (!game.waitForText("DOMANDE PER ")) return false;
            game.key("Space");
            for (int q = 1; q <= 3; ++q) {
                if (!game.waitForText("Domanda n.  " + std::to_string(q))) return false;
                if (stage == Stage::Question) return true;
                game.key("1");
                std::this_thread::sleep_for(100ms);
            }
        }
    }
    if (!game.waitForText("ANALIZZO LE VOSTRE RISPOSTE", 10000ms)) return false;
    if (stage == Stage::Analysis) return true;
    if (!game.waitForText("CLASSIFICA DELLE COPPIE:", 15000ms)) return false;
    if (stage == Stage::Results) return true;
    // The first heading starts on the grid's row 12; once it stands higher,
    // the show has scrolled.
    const int top = (game.height() - 25) / 2;
    return game.waitFor(
        [&](const Screen& s) {
            const int row = rowOf(s, "CLASSIFICA DELLE COPPIE:");
            return row > 0 && row < 12 + top;
        },
        40000ms);
}

// Plays from the title to the results show.
inline bool playToResults(const Session& game, int players) { return walkTo(game, Stage::Results, players); }

}  // namespace tmuxtest
