// A small question bank of its own for the players' tests, so that editing
// the game's questions breaks none of them. It holds the edge cases the
// question screen must meet: five options; an empty fifth option; the suit
// glyphs (codes 3 to 6); and the longest prompt (78 codes, from column 1) and
// the longest option (57 codes, to column 80) that fit the screen.
//
// Invariants: the stored lines follow the bank's stored form, sentinel last;
// kFixtureQuestions is what they read as, written out by hand.
#pragma once

#include <array>
#include <string>

#include "bank/question_bank.h"

inline constexpr const char* kFixtureBankLines[] = {
    "\"Quale colore preferisci tra questi ?\",Verde,Rosso,Blu,Nero,Giallo",
    "\"Qual \x82 la tua stagione preferita ?\",Estate,Primavera,Autunno,Inverno,\"\"",
    "\"Il tuo seme preferito \x82...\",\"Cuori \x03\",\"Quadri \x04\",\"Fiori \x05\",\"Picche \x06\",\"\"",
    "\"Domanda di prova lunga quanto la riga consente: settantotto codici in tutto ??\",Uno,Due,"
    "risposta lunga fino all ultima colonna della sua riga: 57,Quattro,Cinque",
    "\"L'ultima domanda...\",prima,seconda,terza,quarta,quinta",
    "*",
};

struct FixtureQuestion {
    std::string prompt;
    std::array<std::string, 5> options;  // bank order, "" for empty
};

// Question n of the fixture bank is kFixtureQuestions[n - 1].
inline const FixtureQuestion kFixtureQuestions[] = {
    {"Quale colore preferisci tra questi ?", {"Verde", "Rosso", "Blu", "Nero", "Giallo"}},
    {"Qual \x82 la tua stagione preferita ?", {"Estate", "Primavera", "Autunno", "Inverno", ""}},
    {"Il tuo seme preferito \x82...", {"Cuori \x03", "Quadri \x04", "Fiori \x05", "Picche \x06", ""}},
    {"Domanda di prova lunga quanto la riga consente: settantotto codici in tutto ??",
     {"Uno", "Due", "risposta lunga fino all ultima colonna della sua riga: 57", "Quattro", "Cinque"}},
    {"L'ultima domanda...", {"prima", "seconda", "terza", "quarta", "quinta"}},
};
inline constexpr int kFixtureBankSize = 5;
inline constexpr int kColourQuestion = 1, kSeasonQuestion = 2, kSuitQuestion = 3, kLongestQuestion = 4,
                     kLastQuestion = 5;
