// Placeholder until the draw lands.
#include "game/question_draw.h"
void drawQuestions(Game&) {}
int tossCoin(Game&) { return 0; }
