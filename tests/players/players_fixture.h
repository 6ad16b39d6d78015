// A game on the scripted platform with its lists created and the display
// open, for driving name entry and the questioning phases directly.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/driver.h"
#include "platform/scripted_platform.h"

struct PlayersFixture : ::testing::Test {
    ScriptedPlatform platform;
    Game game;

    explicit PlayersFixture(GameSettings settings = GameSettings{9, 9, 3}) {
        game.console.platform = &platform;
        game.settings = settings;
        game.bankSize = 27;
        createLists(game);
        openDisplay(game.console);
    }

    void pressAll(const std::vector<std::string>& keys) {
        for (const auto& key : keys) platform.press(key);
    }
    // Codes of one row of the console's own screen, columns first..last.
    std::string cells(int row, int first = 1, int last = kColumns) const {
        return game.console.grid.rowText(row).substr(first - 1, last - first + 1);
    }
    // The same on the screen shown when the i-th key was handed over.
    std::string cellsAtKey(std::size_t i, int row, int first = 1, int last = kColumns) const {
        return platform.screensAtKeys().at(i).rowText(row).substr(first - 1, last - first + 1);
    }
};

inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kEsc = "\x1b";

// Single-character keys, one per character.
inline std::vector<std::string> keysOf(const std::string& chars) {
    std::vector<std::string> keys;
    for (char c : chars) keys.emplace_back(1, c);
    return keys;
}
inline std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A test case name from a description: letters and digits kept, the rest "_".
inline std::string caseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
