// Affinity scoring: the analysing screen and the numbers every ranking is
// built from. The table keeps whole counts of equal answer pairs; each
// percentage is one integer quotient of those counts, so no rounding of
// halves or of means can slip in. All counts are small (at most 81 x 441).
#include "game/colours.h"
#include "game/waiting.h"
#include "results/results.h"

namespace {
constexpr int kAnalysisRow = 12;
constexpr int kAnalysisColumn = 27;
constexpr int kAnalysisPauses = 5;
}

void showAnalysisScreen(Game& game) {
    Console& con = game.console;
    clearScreen(con);
    moveCursor(con, kAnalysisRow, kAnalysisColumn);
    setColour(con, kAnalysisColour);
    printText(con, "ANALIZZO LE VOSTRE RISPOSTE");
    endLine(con);
    tellTurn(con, {.asked = Asked::Nothing});
    for (int i = 0; i < kAnalysisPauses; ++i) pauseOneSecond(con);
}

// Every position of the man's string against every position of the
// woman's, not only the answers to the same question.
void computeAffinities(Game& game) {
    const int n = game.settings.questionsPerPerson;
    for (int m = 0; m < game.settings.menCount; ++m) {
        const Text& his = game.menAnswers[m];
        for (int w = 0; w < game.settings.womenCount; ++w) {
            const Text& hers = game.womenAnswers[w];
            int& pairs = game.affinityTable[m][w];
            pairs = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (his[i] == hers[j]) ++pairs;
        }
    }
}

// Half a point per equal pair, times 50 / N: 25 x pairs / N.
int couplePercent(const Game& game, int man, int woman) {
    return 25 * game.affinityTable[man][woman] / game.settings.questionsPerPerson;
}

// The sum of the player's pairs over all partners, divided once, so the
// result is the mean of the unrounded couple values rounded down.
int likedPercent(const Game& game, Group group, int index) {
    const auto& s = game.settings;
    int pairs = 0;
    int partners = 0;
    if (group == Group::Men) {
        partners = s.womenCount;
        for (int w = 0; w < partners; ++w) pairs += game.affinityTable[index][w];
    } else {
        partners = s.menCount;
        for (int m = 0; m < partners; ++m) pairs += game.affinityTable[m][index];
    }
    return 25 * pairs / (s.questionsPerPerson * partners);
}
