// Plays whole games from arbitrary bytes. The bytes are decoded into a
// script of the scripted display: keys pressed while a prompt waits, keys
// typed ahead, keys arriving during one-second pauses and the time of day.
// Whatever the script, the game must end only by GameOver (ESC, display
// closed) or by running out of script while it waits (for a key, or for the
// clock past its limit), and at every wait the game state must keep its
// rules:
//   - names entered in order, men then women, each 1 to 10 codes with no
//     leading or trailing blank and no a to z but in a default name,
//     distinct within a group;
//   - answer strings of digits 0 to 4, at most N long, filled player by
//     player, only one group being questioned at a time, both complete by
//     the analysing screen;
//   - once the rankings are built, 40-code couple lines and 20-code player
//     lines, sorted largest first, whose values are those worked out here
//     from the digit counts of the answers.
//
// Decoding, one byte at a time (op = byte >> 5, arg = byte & 31):
//   0-2  press key kKeys[arg]
//   3    press the next byte as a key; a 0 byte makes an extended key with
//        the byte after it as scan code
//   4    type kKeys[arg] ahead, right behind the key before it
//   5    kKeys[arg] at the next pause
//   6    ESC at a pause, not before arg x 4 virtual seconds
//   7    the time of day: arg < 16 just before midnight, otherwise spread
//        over the day
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "play/driver.h"
#include "support/scripted_display.h"
#include "support/screen_reading.h"

namespace {

constexpr double kClockLimit = 250;  // virtual seconds: two 9 x 9 cycles of the results

std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

const std::array<std::string, 32> kKeys = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "\r", "\r", "\x1b", "\b", " ", "a", "m", "Z", "\t", "\x07",
    "\x0c", ext(72), ext(80), ext(59), "\x82", "\x1f", "\x0b", "\x1d", "\r", "1",
    "2", "\xff",
};

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "game state broken: %s\n", what);
    std::abort();
}
void require(bool ok, const char* what) {
    if (!ok) broken(what);
}

// Typed names are upper-cased; only a default name ("UOMO n. 3") keeps a
// lower-case letter.
bool validName(const Text& name, const Text& defaultStem, int count) {
    if (name.empty() || name.size() > 10) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return true;
    return name.size() == defaultStem.size() + 1 && name.compare(0, defaultStem.size(), defaultStem) == 0 &&
           name.back() >= '1' && name.back() < '1' + count;
}

std::array<int, 5> digitCounts(const Text& answers) {
    std::array<int, 5> counts{};
    for (char c : answers) ++counts[c - '0'];
    return counts;
}

int pairsOf(const Text& his, const Text& hers) {
    auto a = digitCounts(his), b = digitCounts(hers);
    int pairs = 0;
    for (int d = 0; d < 5; ++d) pairs += a[d] * b[d];
    return pairs;
}

// The number in a line's value field.
int fieldValue(const Text& line, std::size_t first, std::size_t width) {
    int value = 0;
    for (std::size_t i = first; i < first + width; ++i)
        if (line[i] != ' ') {
            require(line[i] >= '0' && line[i] <= '9', "value field holds a non-digit");
            value = value * 10 + (line[i] - '0');
        }
    return value;
}

void expectRanked(std::vector<int> shown, std::vector<int> worked, const char* what) {
    require(std::is_sorted(shown.rbegin(), shown.rend()), what);
    std::sort(worked.rbegin(), worked.rend());
    require(shown == worked, what);
}

class CheckingDisplay : public ScriptedDisplay {
public:
    explicit CheckingDisplay(const Game& game) : game_(game) {}

    // Every key wait, and a clock wait only when the screen changed since the
    // last check: a pause may wait more than once, and only its first wait
    // follows a change.
    void wait(Waiting what, int milliseconds) override {
        if (what == Waiting::ForKey || presents() != checkedAt_) {
            checkedAt_ = presents();
            check();
        }
        ScriptedDisplay::wait(what, milliseconds);
    }

private:
    void check() {
        const auto& s = game_.settings;
        if (game_.menNames.empty()) return;  // the lists are not created yet
        const int n = s.questionsPerPerson;
        require(game_.menNames.size() == static_cast<std::size_t>(s.menCount) &&
                    game_.womenNames.size() == static_cast<std::size_t>(s.womenCount),
                "name lists resized");
        const bool ranked = !game_.coupleLines.front().empty();

        // Answers: complete players, then at most one partly answered, then
        // players not reached, in one group at a time.
        int groupsUnderway = 0;
        for (const auto* list : {&game_.menAnswers, &game_.womenAnswers}) {
            int complete = 0, empty = 0;
            bool seenShort = false;
            for (const Text& a : *list) {
                require(static_cast<int>(a.size()) <= n, "answer string too long");
                require(std::all_of(a.begin(), a.end(), [](char c) { return c >= '0' && c <= '4'; }),
                        "answer digit outside 0 to 4");
                if (seenShort) require(a.empty(), "a later player answered before an earlier one finished");
                if (static_cast<int>(a.size()) < n) seenShort = true;
                complete += static_cast<int>(a.size()) == n;
                empty += a.empty();
            }
            const int count = static_cast<int>(list->size());
            if (complete != count && empty != count) ++groupsUnderway;
        }
        require(groupsUnderway <= 1, "two groups questioned at once");
        const bool analysing = screenreading::isAnalysisScreen(screen());
        if (analysing || ranked)
            for (const auto* list : {&game_.menAnswers, &game_.womenAnswers})
                for (const Text& a : *list) require(static_cast<int>(a.size()) == n, "answers incomplete after questioning");

        if (!ranked) {
            checkNames();
        } else if (!rankingsChecked_) {
            checkRankings();
            rankingsChecked_ = true;
        }
    }

    void checkNames() {
        bool seenEmpty = false;
        for (const auto* list : {&game_.menNames, &game_.womenNames}) {
            const Text stem = list == &game_.menNames ? "UOMO n. " : "DONNA n. ";
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Text& name = (*list)[i];
                if (name.empty()) {
                    seenEmpty = true;
                    continue;
                }
                require(!seenEmpty, "a name entered out of order");
                require(validName(name, stem, static_cast<int>(list->size())), "name outside its rules");
                for (std::size_t j = 0; j < i; ++j) require((*list)[j] != name, "two players of a group share a name");
            }
        }
    }

    void checkRankings() {
        const auto& s = game_.settings;
        const int n = s.questionsPerPerson;
        std::vector<int> shown, worked;
        for (const Text& line : game_.coupleLines) {
            require(line.size() == 40 && line.compare(10, 3, " \x03 ") == 0 && line.compare(38, 2, " %") == 0,
                    "couple line layout");
            shown.push_back(fieldValue(line, 35, 3));
        }
        for (const Text& his : game_.menAnswers)
            for (const Text& hers : game_.womenAnswers) worked.push_back(25 * pairsOf(his, hers) / n);
        expectRanked(shown, worked, "couple values");

        auto players = [&](const std::vector<Text>& lines, const std::vector<Text>& own,
                           const std::vector<Text>& partners, const char* what) {
            std::vector<int> shownValues, workedValues;
            for (const Text& line : lines) {
                require(line.size() == 20 && line.compare(18, 2, " %") == 0, "player line layout");
                shownValues.push_back(fieldValue(line, 10, 8));
            }
            for (const Text& a : own) {
                int pairs = 0;
                for (const Text& b : partners) pairs += pairsOf(a, b);
                workedValues.push_back(25 * pairs / (n * static_cast<int>(partners.size())));
            }
            expectRanked(shownValues, workedValues, what);
        };
        players(game_.menNames, game_.menAnswers, game_.womenAnswers, "men's values");
        players(game_.womenNames, game_.womenAnswers, game_.menAnswers, "women's values");
    }

    const Game& game_;
    bool rankingsChecked_ = false;
    int checkedAt_ = -1;
};

void decode(const std::uint8_t* data, std::size_t size, ScriptedDisplay& display) {
    for (std::size_t i = 0; i < size; ++i) {
        const int op = data[i] >> 5, arg = data[i] & 31;
        switch (op) {
        case 0:
        case 1:
        case 2:
            display.press(kKeys[arg]);
            break;
        case 3:
            if (i + 1 < size) {
                const char code = static_cast<char>(data[++i]);
                if (code == 0 && i + 1 < size) display.press(ext(data[++i]));
                else display.press(std::string(1, code));
            }
            break;
        case 4:
            display.typeAhead(kKeys[arg]);
            break;
        case 5:
            display.pressDuringPause(kKeys[arg]);
            break;
        case 6:
            display.pressDuringPause("\x1b", arg * 4.0);
            break;
        default:
            display.setClock(arg < 16 ? 86400 - 0.05 - arg * 0.25 : (arg - 16) * 5399.0 + 0.37);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game game;
    CheckingDisplay display(game);
    display.recordScreens(false);
    display.setClockLimit(kClockLimit);
    decode(data, size, display);
    game.console.display = &display;
    try {
        playGame(game);  // never returns: the results show is endless
    } catch (const GameOver& over) {
        require(over.status == 0 && display.pendingSignal() == 0, "exit status");
        require(!display.isOpen() && display.closes() == 1, "display left open at the end");
    } catch (const ScriptEnded&) {
        require(display.isOpen(), "display closed without GameOver");
    }
    return 0;
}
