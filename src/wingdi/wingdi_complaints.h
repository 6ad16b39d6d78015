// The Windows window display's refusals, each in English and Italian side
// by side (start/start.h): the program words them in the players' language.
//
// Invariants: kWingdiComplaints lists every row once, so that the message
// tests check each for its holes and its width.
#pragma once

#include "start/start.h"

inline constexpr Message kWingdiNotBuilt{
    "this build has no Windows window display (it is not a Windows build)",
    "questa versione non ha la finestra di Windows come schermo (non è per Windows)"};
// Its holes: the colours, the bits a pixel.
inline constexpr Message kScreenTooFewColours{
    "the screen has {} colours ({} bits a pixel); the window needs 15 bits or more",
    "lo schermo ha {} colori ({} bit per pixel); la finestra ne richiede almeno 15"};
// Its hole: the system's error number.
inline constexpr Message kGameWindowCannotOpen{"the game's window cannot be opened (error {})",
                                               "la finestra del gioco non si può aprire (errore {})"};

inline constexpr const Message* kWingdiComplaints[] = {
    &kWingdiNotBuilt,
    &kScreenTooFewColours,
    &kGameWindowCannotOpen,
};
