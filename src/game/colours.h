// The game's colours by the role they play on screen, as PC text colour
// numbers (0 black to 15 white). Screens name the role; the number is set here.
#pragma once

constexpr int kMenColour = 3;              // cyan: the men's prompts, screens and headings
constexpr int kWomenColour = 5;            // magenta: the same for the women
constexpr int kTitleColour = 4;            // red: the title box, a player's announcement, the question page's header line
constexpr int kQuestionColour = 7;         // light grey: a question and its options
constexpr int kNameScreenTitleColour = 8;  // dark grey: the game's name on the name screens
constexpr int kQuestionCountColour = 6;    // brown: the setup screen's question-count prompt
constexpr int kAnalysisColour = 9;         // light blue: the analysing screen
// The results show's headings: the couples in cyan, the men's list in red,
// the women's in magenta, the closing line in brown.
constexpr int kCouplesHeadingColour = 3;
constexpr int kMenHeadingColour = 4;
constexpr int kWomenHeadingColour = 5;
constexpr int kClosingLineColour = 6;
