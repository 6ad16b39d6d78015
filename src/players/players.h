// Name entry, the questioning phases and the question screen.
#pragma once

#include "game/game.h"

// The group's name screen: clears the screen, writes its header on row 1 and
// takes every player's name in slot order into the group's name list. Leaves
// the colour at the group's.
void enterNames(Game& game, Group group);
// Lets the player in the slot type a name; returns the accepted name.
Text enterName(Game& game, Group group, int slot);
// The name a player gets who typed nothing: "UOMO n. 1", "DONNA n. 3".
Text defaultName(Group group, int slot);
// The question page's header row: the group's label and the player's name
// (runQuestioningPhase), then the question's number (askQuestion).
constexpr int kQuestionHeaderRow = 3;

// Questions every player of the group and fills the group's answers.
void runQuestioningPhase(Game& game, Group group);
// Shows question q (1..N) of the draw, its number on the header row behind
// the player's name, and returns the chosen option's bank position as a
// digit "0" to "4". whose says whose turn it is, for the display; the
// question and its options as shown are added to it there.
char askQuestion(Game& game, int q, Turn whose = {});
// Rewinds the bank and reads up to question n (1..bankSize).
Question fetchQuestion(Game& game, int n);
// Ten exchanges of non-empty options, drawn from the game's generator.
void shuffleOptions(Game& game, Question& question);
