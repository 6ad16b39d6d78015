// The question screen: completes the question page for one drawn question
// and returns the answer as the chosen option's bank position.
//
// Invariants: the question is read from the bank afresh at every showing
// (rewind, then read up to it); no copy of the bank is kept. Every non-empty
// option carries a tag, a blank and the digit of its bank position, through
// the shuffle; the tag is never shown and its digit is the answer. Empty
// options get no tag and never move, so they keep their bank position. Every
// row is cleared before it is written.
#include "players/players.h"

#include <utility>

#include "game/colours.h"
#include "game/waiting.h"

namespace {

constexpr int kOptions = 5;
constexpr int kQuestionNumberColumn = 62;  // behind the header's label, name and blanks
constexpr int kPromptRow = 8;
constexpr int kFirstOptionRow = 12;
constexpr int kOptionColumn = 20;

void clearRow(Console& con, int row) {
    moveCursor(con, row, 1);
    printText(con, blanks(kColumns));
    endLine(con);
}

// A number from 0 to 4: the whole part of five times a random number.
int drawPosition(Console& con) { return static_cast<int>(wholePart(static_cast<double>(nextRandom(con)) * kOptions)); }

}  // namespace

Question fetchQuestion(Game& game, int n) {
    rewind(game.bank);
    Question question;
    for (int i = 0; i < n; ++i) question = readNext(game.bank);
    return question;
}

void shuffleOptions(Game& game, Question& question) {
    Console& con = game.console;
    auto& options = question.options;
    int exchanges = 0;
    while (exchanges < 10) {
        int a = drawPosition(con);
        while (options[a].empty()) a = drawPosition(con);
        const int b = drawPosition(con);
        if (options[b].empty()) continue;  // the whole exchange starts again
        std::swap(options[a], options[b]);
        ++exchanges;
    }
}

char askQuestion(Game& game, int q, Turn whose) {
    Console& con = game.console;

    moveCursor(con, kQuestionHeaderRow, kQuestionNumberColumn);
    printFormatted(con, "Domanda n. ##        ", {static_cast<double>(q)});
    endLine(con);

    Question question = fetchQuestion(game, game.drawnQuestions[q]);
    for (int position = 0; position < kOptions; ++position) {
        Text& option = question.options[position];
        if (option.empty()) continue;
        option += " ";
        option += charText('0' + position);
    }
    shuffleOptions(game, question);

    setColour(con, kQuestionColour);
    clearRow(con, kPromptRow);
    moveCursor(con, kPromptRow, centredColumn(question.prompt));
    printText(con, question.prompt);
    endLine(con);

    for (int p = 0; p < kOptions; ++p) {
        const int row = kFirstOptionRow + 2 * p;
        clearRow(con, row);
        const Text& option = question.options[p];
        if (option.empty()) continue;
        moveCursor(con, row, kOptionColumn);
        printNumber(con, p + 1);
        printText(con, " ");
        printText(con, leftPart(option, static_cast<int>(option.size()) - 2));
        endLine(con);
    }

    whose.asked = Asked::Option;
    whose.question = question.prompt;
    whose.options.clear();
    for (const Text& option : question.options)
        whose.options.push_back(option.empty() ? option : leftPart(option, static_cast<int>(option.size()) - 2));
    whose.number = q;
    whose.of = game.settings.questionsPerPerson;
    tellTurn(con, whose);

    for (;;) {
        const double value = textNumber(waitKey(con));
        if (value < 1 || value > kOptions) continue;
        const Text& chosen = question.options[static_cast<int>(value) - 1];
        if (chosen.empty()) continue;
        return chosen.back();
    }
}
