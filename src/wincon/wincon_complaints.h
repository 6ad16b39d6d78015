// The Windows console display's refusals, each in English and Italian side
// by side (start/start.h): the program words them in the players' language.
//
// Invariants: kWinconComplaints lists every row once, so that the message
// tests check each for its holes and its width.
#pragma once

#include "start/start.h"

inline constexpr Message kWinconNotBuilt{
    "this build has no Windows console display (it is not a Windows build)",
    "questa versione non ha la console di Windows come schermo (non è per Windows)"};
inline constexpr Message kInputNotConsole{"standard input is not a console", "lo standard input non è una console"};
inline constexpr Message kOutputNotConsole{"standard output is not a console",
                                           "lo standard output non è una console"};
inline constexpr Message kConsoleStateUnknown{"the console does not tell its state",
                                              "la console non dice il suo stato"};
// Its holes: the console's columns and rows, then the grid's.
inline constexpr Message kConsoleTooSmall{"the console is {} x {}; the game needs at least {} x {}",
                                          "la console misura {} x {}; il gioco richiede almeno {} x {}"};

inline constexpr const Message* kWinconComplaints[] = {
    &kWinconNotBuilt, &kInputNotConsole, &kOutputNotConsole, &kConsoleStateUnknown, &kConsoleTooSmall,
};
