// The helpers through which every screen waits: for one key (discarding the
// type-ahead), or for one second of the clock (ending the game on ESC).
#pragma once

#include "console/console.h"

Text waitKey(Console& con);
void flushKeyboard(Console& con);
void pauseOneSecond(Console& con);
