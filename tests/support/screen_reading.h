// The game's screens as the tests read them back from a grid: which screen
// it is and what it shows, for the test doubles that play the game by
// looking at the screen (the players' fixture, the whole game, the fuzzer).
// Every place a screen keeps something is named here once.
//
// Invariants: the readers only look; a reader asked about another screen
// answers "not this one" (false, 0 or "").
#pragma once

#include <string>

#include "console/grid.h"

namespace screenreading {

// A row's codes from column first to column last, and the same without the
// blanks around them.
std::string cells(const Grid& grid, int row, int first, int last);
std::string trimmed(const std::string& text);

// A question page: "Domanda n." behind the header on row 3.
bool isQuestionPage(const Grid& grid);
// On a question page: the question's order number, the player's name, the
// prompt, and the screen position (1 to 5) that shows the option, 0 where
// none does.
int questionNumber(const Grid& grid);
std::string questionedName(const Grid& grid);
std::string prompt(const Grid& grid);
int positionShowing(const Grid& grid, const std::string& option);

// An announcement, "DOMANDE PER " and the name on row 12: the name.
std::string announcedName(const Grid& grid);
// The analysing screen.
bool isAnalysisScreen(const Grid& grid);
// The results show's first screen: the couples' heading on row 12.
bool isResultsStart(const Grid& grid);

}  // namespace screenreading
