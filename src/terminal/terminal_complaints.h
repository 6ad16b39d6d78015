// The terminal display's refusals, each in English and Italian side by side
// (start/start.h): the program words them in the players' language. A
// refusal that memory running short explains is the program's own
// kOutOfMemoryMessage instead.
//
// Invariants: kTerminalComplaints lists every row once, so that the message
// tests check each for its holes and its width.
#pragma once

#include "start/start.h"

inline constexpr Message kTerminalNotBuilt{
    "this build has no terminal display (it was built without ncursesw)",
    "questa versione non ha il terminale come schermo (è compilata senza ncursesw)"};
inline constexpr Message kInputNotTerminal{"standard input is not a terminal",
                                           "lo standard input non è un terminale"};
inline constexpr Message kOutputNotTerminal{"standard output is not a terminal",
                                            "lo standard output non è un terminale"};
// Its holes: the columns and rows it reports, then those the game needs.
inline constexpr Message kTerminalSizeUnknown{
    "the terminal does not tell its size (it reports {} x {}; {} x {} needed)",
    "il terminale non dice la sua dimensione (riporta {} x {}; ne servono {} x {})"};
// Its holes: the terminal's columns and rows, then those the game needs.
inline constexpr Message kTerminalTooSmall{"the terminal is {} x {}; the game needs at least {} x {}",
                                           "il terminale misura {} x {}; il gioco richiede almeno {} x {}"};
inline constexpr Message kNoUtf8Locale{"no UTF-8 locale available; the game draws its screens in UTF-8",
                                       "nessuna localizzazione UTF-8 disponibile; il gioco disegna in UTF-8"};
// Its hole: the locale's character set.
inline constexpr Message kLocaleNotUtf8{"the locale's character set is {}; the game's screens need UTF-8",
                                        "il set di caratteri della localizzazione è {}; il gioco disegna in UTF-8"};
inline constexpr Message kTermNotSet{"TERM is not set, so the terminal type is unknown",
                                     "TERM non è impostata, quindi il tipo di terminale è sconosciuto"};
inline constexpr Message kUnknownTerminalType{"unknown terminal type \"{}\"",
                                              "tipo di terminale \"{}\" sconosciuto"};
inline constexpr Message kTerminalCannotPlaceCursor{"the terminal type \"{}\" cannot place the cursor",
                                                    "il tipo di terminale \"{}\" non sa posizionare il cursore"};

inline constexpr const Message* kTerminalComplaints[] = {
    &kTerminalNotBuilt, &kInputNotTerminal,     &kOutputNotTerminal,         &kTerminalSizeUnknown, &kTerminalTooSmall,
    &kNoUtf8Locale,     &kLocaleNotUtf8,        &kTermNotSet,                &kUnknownTerminalType,
    &kTerminalCannotPlaceCursor,
};
