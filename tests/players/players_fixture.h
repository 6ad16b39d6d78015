// A game on the scripted display with its lists created, the display open
// and the players' own small question bank, for driving name entry, the
// questioning phases and the question screen directly.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "fixture_bank.h"
#include "game/game.h"
#include "support/scripted_display.h"
#include "support/screen_reading.h"

// A scripted display that answers question pages by reading them: it
// presses the key of the row showing the wanted option's text, after any
// keys that are to be ignored. Every other wait for a key takes the next of
// otherKeys. Scripted keys, if any, go first. It keeps the screens it saw.
class AnsweringDisplay : public ScriptedDisplay {
public:
    struct Answer {
        std::string option;                   // text as shown
        std::vector<std::string> ignoredKeys; // pressed first, one per wait
    };
    std::deque<Answer> answers;
    std::deque<std::string> otherKeys;
    std::vector<Grid> answeredScreens;  // one per answer, when its key was pressed
    std::vector<int> answeredPositions; // the screen position (1-5) chosen
    std::vector<Grid> otherScreens;     // one per other key

    void wait(Waiting what, int milliseconds) override {
        if (what == Waiting::ForKey && !keysLeft()) pressNext();
        ScriptedDisplay::wait(what, milliseconds);
    }

private:
    void pressNext() {
        const Grid& shown = screen();
        if (!screenreading::isQuestionPage(shown)) {
            if (otherKeys.empty()) return;  // the script ends here
            otherScreens.push_back(shown);
            press(otherKeys.front());
            otherKeys.pop_front();
            return;
        }
        if (answers.empty()) return;
        Answer& answer = answers.front();
        if (!answer.ignoredKeys.empty()) {
            press(answer.ignoredKeys.front());
            answer.ignoredKeys.erase(answer.ignoredKeys.begin());
            return;
        }
        const int position = screenreading::positionShowing(shown, answer.option);
        if (position == 0) return;  // not shown: the script ends
        answeredScreens.push_back(shown);
        answeredPositions.push_back(position);
        press(std::to_string(position));
        answers.pop_front();
    }
};

struct PlayersFixture : ::testing::Test {
    AnsweringDisplay display;
    Game game;

    explicit PlayersFixture(GameSettings settings = GameSettings{9, 9, 3}) {
        game.console.display = &display;
        game.settings = settings;
        game.bank.lines = kFixtureBankLines;
        game.bankSize = kFixtureBankSize;
        createLists(game);
        openDisplay(game.console);
    }

    void pressAll(const std::vector<std::string>& keys) {
        for (const auto& key : keys) display.press(key);
    }
    // Codes of one row of the console's own screen, columns first..last.
    std::string cells(int row, int first = 1, int last = kColumns) const {
        return game.console.grid.rowText(row).substr(first - 1, last - first + 1);
    }
    // The same on the screen shown when the i-th key was handed over.
    std::string cellsAtKey(std::size_t i, int row, int first = 1, int last = kColumns) const {
        return display.screensAtKeys().at(i).rowText(row).substr(first - 1, last - first + 1);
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
