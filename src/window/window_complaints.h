// The window display's refusals and its one complaint once open, each in
// English and Italian side by side (start/start.h): the program words them
// in the players' language.
//
// Invariants: kWindowComplaints lists every row once, so that the message
// tests check each for its holes and its width.
#pragma once

#include "start/start.h"

inline constexpr Message kWindowNotBuilt{
    "this build has no window display (it was built without SDL2)",
    "questa versione non ha la finestra come schermo (è compilata senza SDL2)"};
// Its hole: SDL's own words.
inline constexpr Message kNoWindowDisplay{"no window display can be opened ({})",
                                          "non si può aprire nessuna finestra ({})"};
inline constexpr Message kNoDesktop{
    "no desktop to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)",
    "nessun desktop per la finestra (né DISPLAY né WAYLAND_DISPLAY è impostata)"};
// Its holes: the variable, its value, SDL's own words.
inline constexpr Message kNoWindowDisplayOn{"no window display can be opened on {} {} ({})",
                                            "non si può aprire nessuna finestra su {} {} ({})"};
// Its hole: SDL's own words.
inline constexpr Message kWindowCannotOpen{"the game's window cannot be opened ({})",
                                           "la finestra del gioco non si può aprire ({})"};
// Its hole: the driver's name.
inline constexpr Message kDriverShowsNothing{
    "the video driver {} shows no window (SDL_VIDEODRIVER asks for it)",
    "il driver video {} non mostra alcuna finestra (lo chiede SDL_VIDEODRIVER)"};
// Its holes: the colours, the bits a pixel.
inline constexpr Message kTooFewColours{
    "the screen has {} colours ({} bits a pixel); the window needs 15 bits or more",
    "lo schermo ha {} colori ({} bit per pixel); la finestra ne richiede almeno 15"};
// Its hole: the compositor's name (WAYLAND_DISPLAY).
inline constexpr Message kNoSeat{
    "the Wayland compositor {} has no keyboard to play with (no seat)",
    "il compositor Wayland {} non ha una tastiera con cui giocare (nessun seat)"};
inline constexpr Message kDisplayClosed{"the display closed", "lo schermo si è chiuso"};

inline constexpr const Message* kWindowComplaints[] = {
    &kWindowNotBuilt,   &kNoWindowDisplay,    &kNoDesktop,     &kNoWindowDisplayOn,
    &kWindowCannotOpen, &kDriverShowsNothing, &kTooFewColours, &kNoSeat,
    &kDisplayClosed,
};
