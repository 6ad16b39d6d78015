// Whole games from the title box to ESC in the results, through runGame.
// The players are simulated by a display that reads the screen whenever
// the game waits for a key: it answers each question by the text of the
// option its plan names, looked up among the options shown on rows 12 to
// 20, so the answers are known whatever order the options and players come
// in. The results show is followed through the scroll into a tape of every
// line it printed, which is compared line by line with the results worked
// out here from the answers given.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "play/driver.h"
#include "support/scripted_display.h"
#include "support/screen_reading.h"

namespace {

const std::string kEsc = "\x1b";

std::string sp(int n) { return std::string(n, ' '); }

// Option texts by prompt, in bank order, as the bank lists them.
std::map<std::string, std::array<std::string, 5>> bankOptions() {
    std::map<std::string, std::array<std::string, 5>> options;
    QuestionBank bank;
    rewind(bank);
    for (Question q = readNext(bank); q.prompt != "*"; q = readNext(bank)) options[q.prompt] = q.options;
    return options;
}

// The digit a player means to answer at question q; the plan falls back to
// option 3 where option 4 is empty.
using Plan = std::function<int(int player, int q)>;

struct Player {
    Group group;
    int index;  // order of entry within the group
    std::string name;
    std::string answers;  // the digits given, in question order
};

class PlayingDisplay : public ScriptedDisplay {
public:
    PlayingDisplay(std::vector<Player>& players, Plan menPlan, Plan womenPlan, double showSeconds)
        : players_(players), menPlan_(std::move(menPlan)), womenPlan_(std::move(womenPlan)), showSeconds_(showSeconds),
          bank_(bankOptions()) {}

    std::vector<std::string> questionedOrder;  // names as announced
    std::map<long, std::pair<std::string, int>> tape;  // results line number -> row text, colour at column 20
    int questionsSeen = 0;

    void wait(Waiting what, int milliseconds) override {
        if (what == Waiting::ForKey && !keysLeft()) respond();
        ScriptedDisplay::wait(what, milliseconds);
    }

    void present(const Grid& grid, int scrolledRows) override {
        ScriptedDisplay::present(grid, scrolledRows);
        if (!showing_ && screenreading::isResultsStart(grid)) {
            showing_ = true;
            scrolled_ = 0;
            pressDuringPause(kEsc, elapsedSeconds() + showSeconds_);
        } else if (showing_) {
            scrolled_ += scrolledRows;
        }
        if (showing_)
            for (int r = 1; r <= 24; ++r) tape[r + scrolled_] = {grid.rowText(r), grid.at(r, 20).colour};
        ASSERT_EQ(grid.rowText(25), sp(80)) << "row 25 written";
    }

private:
    void respond() {
        if (screenreading::isQuestionPage(screen())) return answer();
        const std::string announced = screenreading::announcedName(screen());
        if (!announced.empty()) questionedOrder.push_back(announced);
        press(" ");  // the opening screen and the announcements go on at any key
    }

    void answer() {
        ++questionsSeen;
        const Grid& shown = screen();
        const int q = screenreading::questionNumber(shown);
        const std::string name = screenreading::questionedName(shown);
        Player& player = *std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.name == name; });
        ASSERT_EQ(static_cast<int>(player.answers.size()), q - 1) << name;
        const std::string prompt = screenreading::prompt(shown);
        const auto& options = bank_.at(prompt);
        int digit = (player.group == Group::Men ? menPlan_ : womenPlan_)(player.index, q);
        if (options[digit].empty()) digit = 3;
        const int position = screenreading::positionShowing(shown, options[digit]);
        ASSERT_NE(position, 0) << "option " << digit << " of \"" << prompt << "\" not shown";
        player.answers += static_cast<char>('0' + digit);
        press(std::to_string(position));
    }

    std::vector<Player>& players_;
    Plan menPlan_, womenPlan_;
    double showSeconds_;
    std::map<std::string, std::array<std::string, 5>> bank_;
    bool showing_ = false;
    long scrolled_ = 0;
};

// The results worked out from the answers given: pairs from digit counts,
// lines laid out column by column, sorted by an exchange sort of the test's
// own in the order the players were questioned.
struct Entry {
    std::string text;
    int value;
};

void exchangeSort(std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].value < entries[j].value) std::swap(entries[i], entries[j]);
}

int pairs(const std::string& a, const std::string& b) {
    int count = 0;
    for (int d = 0; d < 5; ++d)
        count += static_cast<int>(std::count(a.begin(), a.end(), '0' + d) * std::count(b.begin(), b.end(), '0' + d));
    return count;
}

std::string field(int value, int width) {
    const std::string digits = std::to_string(value);
    return sp(width - static_cast<int>(digits.size())) + digits;
}

std::vector<std::pair<std::string, int>> expectedCycle(const std::vector<Player>& men, const std::vector<Player>& women,
                                                       int n) {
    std::vector<Entry> couples, menEntries, womenEntries;
    for (const auto& m : men)
        for (const auto& w : women) {
            const int value = 25 * pairs(m.answers, w.answers) / n;
            couples.push_back({sp(10 - static_cast<int>(m.name.size())) + m.name + " \x03 " + w.name +
                                   sp(10 - static_cast<int>(w.name.size())) + sp(12) + field(value, 3) + " %",
                               value});
        }
    auto liked = [n](const Player& p, const std::vector<Player>& partners) {
        int sum = 0;
        for (const auto& other : partners) sum += pairs(p.answers, other.answers);
        const int value = 25 * sum / (n * static_cast<int>(partners.size()));
        return Entry{p.name + sp(10 - static_cast<int>(p.name.size())) + field(value, 8) + " %", value};
    };
    for (const auto& m : men) menEntries.push_back(liked(m, women));
    for (const auto& w : women) womenEntries.push_back(liked(w, men));
    exchangeSort(couples);
    exchangeSort(menEntries);
    exchangeSort(womenEntries);

    std::vector<std::pair<std::string, int>> lines;
    auto section = [&](const std::string& heading, int colour, const std::vector<Entry>& entries) {
        lines.push_back({heading, colour});
        for (const auto& e : entries) lines.push_back({e.text, colour});
        lines.push_back({"", 0});
    };
    section("CLASSIFICA DELLE COPPIE:", 3, couples);
    section("GLI UOMINI PIU' AMATI DALLE DONNE:", 4, menEntries);
    section("LE DONNE PIU' AMATE DAGLI UOMINI:", 5, womenEntries);
    lines.push_back({"Premi ESC per tornare al Men\x97", 6});
    for (int i = 0; i < 3; ++i) lines.push_back({"", 0});
    return lines;
}

struct GameCase {
    int men, women, n;
    std::vector<std::string> typedMen, typedWomen;  // typed as keys, Enter behind each
    std::vector<std::string> menNames, womenNames;  // as the game stores them
    Plan menPlan, womenPlan;
};

// Plays the game and checks the tape of the results; returns the players.
std::vector<Player> playAndCheck(const GameCase& c, const std::vector<std::pair<std::string, int>>* handWorked = nullptr) {
    std::vector<Player> players;
    for (int i = 0; i < c.men; ++i) players.push_back({Group::Men, i, c.menNames[i], ""});
    for (int i = 0; i < c.women; ++i) players.push_back({Group::Women, i, c.womenNames[i], ""});
    const double cycleSeconds = (c.men * c.women + c.men + c.women + 9) * 1.02;
    PlayingDisplay display(players, c.menPlan, c.womenPlan, cycleSeconds + 3);
    display.recordScreens(false);

    display.press(std::to_string(c.men));
    display.press(std::to_string(c.women));
    display.pressEach(std::to_string(c.n / 10) + std::to_string(c.n % 10) + "\r");
    for (const auto& typed : c.typedMen) display.pressEach(typed + "\r");
    for (const auto& typed : c.typedWomen) display.pressEach(typed + "\r");

    EXPECT_EQ(runGame(display), 0);
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(display.closes(), 1);
    EXPECT_EQ(display.questionsSeen, (c.men + c.women) * c.n);
    if (::testing::Test::HasFailure()) return players;

    // Questioned, and therefore listed, in the order of the announcements.
    std::vector<Player> men, women;
    for (const auto& name : display.questionedOrder) {
        const auto& p = *std::find_if(players.begin(), players.end(), [&](const Player& candidate) { return candidate.name == name; });
        EXPECT_EQ(static_cast<int>(p.answers.size()), c.n) << p.name;
        (p.group == Group::Men ? men : women).push_back(p);
    }
    EXPECT_EQ(static_cast<int>(men.size()), c.men);
    EXPECT_EQ(static_cast<int>(women.size()), c.women);

    const auto cycle = handWorked ? *handWorked : expectedCycle(men, women, c.n);
    // The first heading on row 12, then a cycle, then the next one's heading.
    for (std::size_t k = 0; k <= cycle.size(); ++k) {
        const auto& want = cycle[k % cycle.size()];
        const auto it = display.tape.find(12 + static_cast<long>(k));
        EXPECT_NE(it, display.tape.end()) << "line " << k + 1 << " never shown";
        if (it == display.tape.end()) break;
        const std::string row = want.first.empty() ? sp(80) : sp(19) + want.first + sp(61 - static_cast<int>(want.first.size()));
        EXPECT_EQ(it->second.first, row) << "line " << k + 1;
        if (want.second) {
            EXPECT_EQ(it->second.second, want.second) << "line " << k + 1;
        }
    }
    return players;
}

// One man, one woman, three questions. He answers options 0, 0, 1 and she
// 0, 1, 1 (bank positions, whatever the screen order): pairs 2 x 1 + 1 x 2
// = 4, so 25 x 4 / 3 = 33 for the couple and for each of them.
TEST(WholeGame, OneManOneWomanThreeQuestions) {
    const GameCase c{1, 1, 3, {"romeo"}, {"GIULIETTA"}, {"ROMEO"}, {"GIULIETTA"},
                     [](int, int q) { return q == 3 ? 1 : 0; }, [](int, int q) { return q == 1 ? 0 : 1; }};
    const std::vector<std::pair<std::string, int>> byHand = {
        {"CLASSIFICA DELLE COPPIE:", 3},
        {sp(5) + "ROMEO \x03 GIULIETTA" + sp(1) + sp(12) + " 33 %", 3},
        {"", 0},
        {"GLI UOMINI PIU' AMATI DALLE DONNE:", 4},
        {"ROMEO" + sp(5) + sp(6) + "33 %", 4},
        {"", 0},
        {"LE DONNE PIU' AMATE DAGLI UOMINI:", 5},
        {"GIULIETTA" + sp(1) + sp(6) + "33 %", 5},
        {"", 0},
        {"Premi ESC per tornare al Men\x97", 6},
        {"", 0},
        {"", 0},
        {"", 0},
    };
    const auto players = playAndCheck(c, &byHand);
    EXPECT_EQ(players[0].answers, "001");
    EXPECT_EQ(players[1].answers, "011");
}

// Nine of each and the most questions: 81 couple lines. Names typed in
// several ways: lower case, with an inner blank, ten letters, Enter alone.
TEST(WholeGame, NineMenNineWomenTwentyOneQuestions) {
    const GameCase c{9, 9, 21,
                     {"adamo", "BRUNO", "", "DE LUCA", "ABCDEFGHIJ", "furio", "GINO", "", "IVO"},
                     {"ANNA", "", "carla", "DORA", "ELSA", "FIORDALISA", "GEMMA", "", "IDA"},
                     {"ADAMO", "BRUNO", "UOMO n. 3", "DE LUCA", "ABCDEFGHIJ", "FURIO", "GINO", "UOMO n. 8", "IVO"},
                     {"ANNA", "DONNA n. 2", "CARLA", "DORA", "ELSA", "FIORDALISA", "GEMMA", "DONNA n. 8", "IDA"},
                     [](int i, int q) { return (i + 2 * q) % 5; },
                     [](int j, int q) { return j < 3 ? 0 : (j * q + 1) % 5; }};
    playAndCheck(c);
}

}  // namespace
