// The three setup questions, written around the title box.
#include "game/setup_screen.h"

#include "game/waiting.h"

namespace {

// Waits for a key whose value is 1 to 9; every other key is ignored.
int askCount(Console& con) {
    for (;;) {
        double value = textNumber(waitKey(con));
        if (value >= 1 && value <= 9) return static_cast<int>(value);
    }
}

}  // namespace

GameSettings runSetupScreen(Console& con, int bankSize) {
    GameSettings settings;

    setColour(con, 3);
    moveCursor(con, 5, 30);
    printText(con, " Quanti uomini ? (1-9)");
    endLine(con);
    settings.menCount = askCount(con);
    moveCursor(con, 5, 30);
    printFormatted(con, "      Uomini: #       ", {static_cast<double>(settings.menCount)});
    endLine(con);

    setColour(con, 5);
    moveCursor(con, 17, 30);
    printText(con, " Quante donne ? (1-9)");
    endLine(con);
    settings.womenCount = askCount(con);
    moveCursor(con, 17, 30);
    printFormatted(con, "      Donne: #        ", {static_cast<double>(settings.womenCount)});
    endLine(con);

    const int minimum = 3;
    const int maximum = static_cast<int>(wholePart(bankSize * 4 / 5.0));
    const int fallback = static_cast<int>(wholePart((minimum + maximum) / 2.0));
    const int preset = fallback < 10 ? fallback : 10;
    setColour(con, 6);
    moveCursor(con, 19, 15);
    printFormatted(con, "Quante domande a testa devo fare ?  (min. ##, max ##)",
                   {static_cast<double>(minimum), static_cast<double>(maximum)});
    endLine(con);

    Text field = numberText(preset);
    for (;;) {
        field = rightPart(blanks(2) + numberText(textNumber(field)), 2);
        moveCursor(con, 20, 36);
        printText(con, "Risposta: " + field);
        endLine(con);
        for (;;) {
            Text key = waitKey(con);
            if (key == charText(13)) {
                double value = textNumber(field);
                if (value >= minimum && value <= maximum) {
                    settings.questionsPerPerson = static_cast<int>(value);
                    return settings;
                }
            } else if (key == charText(27)) {
                endProgram(con);
            } else if (compareText(key, "0") >= 0 && compareText(key, "9") <= 0) {
                field = rightPart(field + key, 2);
                break;
            }
        }
    }
}
