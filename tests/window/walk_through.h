// The one walk through a game in the window that the end-to-end tests share:
// 1 man, 1 woman, 3 questions, the default names, every answer 1. Each key
// is sent once the window shows the screen that waits for it, since the
// game throws away keys typed ahead. Up to the question draw (which is
// random) that screen is the game's own: drawn by the game's code on the
// scripted display with the same keys, and compared cell by cell with the
// grid read back from the window; from there on it is known by a text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "window/xvfb_session.h"

namespace xvfbtest {

// Where a walk stops, in the order the game gets there: the screen that
// waits for the next key is shown.
enum class Stage { Title, MenNames, PauseBeforeQuestions, Results };

// Called with each screen the walk waited for, as read back, and the text
// it is known by.
using Look = std::function<void(const Grid& shown, const std::string& text)>;

// Walks from the title to `stage`; a fatal test failure when a screen does
// not come.
void walkTo(const Game& game, Stage stage, const Look& look = {});

// The game's own screen at a stage before the draw (Title, MenNames), and
// the one that follows when `key` (a key text) is pressed there instead.
Grid gameScreen(Stage stage);
Grid gameScreenAfter(Stage stage, const std::string& key);

// Waits until the window is `width` x `height` and shows the picture of
// `grid` in `area` exactly (every other pixel black); says what differed
// last otherwise.
::testing::AssertionResult showsPictureOf(const Game& game, const Grid& grid, int width, int height,
                                          const Area& area);

// True when the grid read back shows `expected`: every cell's glyph (as
// codeReadBack reads it) and, where the glyph is not blank, its colour.
bool showsScreen(const Grid& shown, const Grid& expected);

}  // namespace xvfbtest
