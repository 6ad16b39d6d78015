// The three setup questions, written around the title box.
#include "game/setup_screen.h"

#include "console/keys.h"
#include "game/colours.h"
#include "game/waiting.h"

namespace {

// Where the questions stand around the title box (rows 7 to 15, columns 26
// to 54): the two counts above and below it, the question count under them.
constexpr int kMenRow = 5;
constexpr int kWomenRow = 17;
constexpr int kCountColumn = 30;
constexpr int kQuestionCountRow = 19;
constexpr int kQuestionCountColumn = 15;
constexpr int kAnswerRow = 20;
constexpr int kAnswerColumn = 36;

constexpr int kFewestQuestions = 3;
constexpr int kMostQuestionsByDefault = 10;

// Asks for a number of players on the given row: waits for a key whose value
// is 1 to 9, ignoring every other key, then shows the answer over the prompt.
int askPlayerCount(Console& con, Group group, int colour, int row, const Text& prompt, const Text& answerFormat) {
    setColour(con, colour);
    moveCursor(con, row, kCountColumn);
    printText(con, prompt);
    endLine(con);
    tellTurn(con, {.asked = Asked::Count, .side = sideOf(group)});
    double value = 0;
    while (value < 1 || value > 9) value = textNumber(waitKey(con));
    moveCursor(con, row, kCountColumn);
    printFormatted(con, answerFormat, {value});
    endLine(con);
    return static_cast<int>(value);
}

}  // namespace

GameSettings runSetupScreen(Console& con, int bankSize) {
    GameSettings settings;

    settings.menCount = askPlayerCount(con, Group::Men, kMenColour, kMenRow, " Quanti uomini ? (1-9)", "      Uomini: #       ");
    settings.womenCount = askPlayerCount(con, Group::Women, kWomenColour, kWomenRow, " Quante donne ? (1-9)", "      Donne: #        ");

    const int minimum = kFewestQuestions;
    const int maximum = static_cast<int>(wholePart(bankSize * 4 / 5.0));
    const int fallback = static_cast<int>(wholePart((minimum + maximum) / 2.0));
    const int preset = fallback < kMostQuestionsByDefault ? fallback : kMostQuestionsByDefault;
    setColour(con, kQuestionCountColour);
    moveCursor(con, kQuestionCountRow, kQuestionCountColumn);
    printFormatted(con, "Quante domande a testa devo fare ?  (min. ##, max ##)",
                   {static_cast<double>(minimum), static_cast<double>(maximum)});
    endLine(con);

    tellTurn(con, {.asked = Asked::Number, .question = "Quante domande a testa devo fare ?", .least = minimum,
                   .most = maximum, .preset = preset});
    Text field = numberText(preset);
    for (;;) {
        field = rightAligned(numberText(textNumber(field)), 2);
        moveCursor(con, kAnswerRow, kAnswerColumn);
        printText(con, "Risposta: " + field);
        endLine(con);
        for (;;) {
            Text key = waitKey(con);
            if (key == kEnterKey) {
                double value = textNumber(field);
                if (value >= minimum && value <= maximum) {
                    settings.questionsPerPerson = static_cast<int>(value);
                    return settings;
                }
            } else if (key == kEscKey) {
                endProgram(con);
            } else if (compareText(key, "0") >= 0 && compareText(key, "9") <= 0) {
                field = rightPart(field + key, 2);
                break;
            }
        }
    }
}
