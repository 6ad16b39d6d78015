#pragma once

#include "game/game.h"

// Asks for the number of men, women and questions around the title box.
GameSettings runSetupScreen(Console& con, int bankSize);
