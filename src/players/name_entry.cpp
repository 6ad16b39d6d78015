// Placeholder until name entry lands.
#include "players/players.h"
Text enterName(Game&, Group, int) { return Text{}; }
void runQuestioningPhase(Game&, Group) {}
char askQuestion(Game&, int) { return '0'; }
Question fetchQuestion(Game&, int) { return Question{}; }
void shuffleOptions(Game&, Question&) {}
