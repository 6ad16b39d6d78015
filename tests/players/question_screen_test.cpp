// The question screen: the rows it draws, the keys it takes, the digit it
// returns, and the shuffle of the options.
#include "players/players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "players_fixture.h"

namespace {

// Grid rows are compared at their full width of 80 columns, so a row counts as blank only when it
// equals 80 spaces, not an empty string.
const std::string kBlankRow(80, ' ');

// One question page and its answer. bankNumber counts from 1 and q is the number shown on the
// page, while digit counts bank positions from 0: "Giallo", fifth in the bank, gives '4'. choose
// holds the option's text, since the shuffle decides which key it sits behind.
struct ScreenCase {
    const char* what;
    int bankNumber;
    int q;
    std::string prompt;
    std::vector<std::string> options;  // bank order, "" for empty
    std::string choose;
    std::vector<std::string> ignoredKeys;
    char digit;
};
// gtest finds this overload by argument lookup and prints the case's name on a failure; without it
// the struct would be dumped as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class QuestionScreen : public PlayersFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // One man, one woman and 21 questions, so that the highest q among the cases, 21, is a valid
    // question number.
    QuestionScreen() : PlayersFixture(GameSettings{1, 1, 21}) {}
};

TEST_P(QuestionScreen, ShowsTheQuestionAndReturnsTheBankPosition) {
    const ScreenCase& c = GetParam();
    Console& con = game.console;
    game.drawnQuestions[c.q] = c.bankNumber;
    // Leftovers of a longer question, to be cleared.
    for (int row : {4, 8, 12, 14, 16, 18, 20}) {
        moveCursor(con, row, 1);
        printText(con, std::string(80, 'X'));
    }
    // The cursor anywhere: the number finds its own place behind the header.
    moveCursor(con, 22, 5);
    // The number is expected to take over this colour (checked at row 3, column 73), whereas the
    // prompt and the option digits must come out in 7, which also stays set after the call.
    setColour(con, 4);
    // Queued before the call, because askQuestion reads its keys before it returns.
    display.answers.push_back({c.choose, c.ignoredKeys});

    EXPECT_EQ(askQuestion(game, c.q), c.digit);
    EXPECT_EQ(con.colour, 7);
    // Fatal on failure, as the next line indexes the first screen.
    ASSERT_EQ(display.answeredScreens.size(), 1u);
    const Grid& shown = display.answeredScreens[0];

    const std::string number = c.q < 10 ? " " + std::to_string(c.q) : std::to_string(c.q);
    // Offset 61 is column 62: the label fills columns 62 to 72, the number 73 and 74, and six
    // blanks run to column 80.
    EXPECT_EQ(shown.rowText(3).substr(61), "Domanda n. " + number + "      ");
    EXPECT_EQ(shown.at(3, 73).colour, 4);
    // Row 4 is not cleared like the prompt and option rows: just its first two columns turn blank
    // and the other 78 keep their leftovers.
    EXPECT_EQ(shown.rowText(4), "  " + std::string(78, 'X'));

    // A prompt of 20 characters starts at column 30, with 29 blanks before it and 31 behind.
    // Prompts may have at most 78 characters here, or the column drops below 1 and the blank count
    // goes negative.
    const int promptColumn = (80 - static_cast<int>(c.prompt.size())) / 2;
    EXPECT_EQ(shown.rowText(8), std::string(promptColumn - 1, ' ') + c.prompt +
                                    std::string(81 - promptColumn - c.prompt.size(), ' '));
    EXPECT_EQ(shown.at(8, promptColumn).colour, 7);

    // Every non-empty option once, each on its row with its key's digit; an
    // empty option's row stays blank at its bank position.
    std::vector<std::string> shownOptions, wanted;
    // Positions 1 to 5 lie on rows 12, 14, 16, 18 and 20.
    for (int p = 1; p <= 5; ++p) {
        const std::string row = shown.rowText(10 + 2 * p);
        const std::string& bankOption = c.options[p - 1];
        if (bankOption.empty()) {
            EXPECT_EQ(row, kBlankRow) << "position " << p;
            continue;
        }
        wanted.push_back(bankOption);
        EXPECT_EQ(row.substr(0, 23), std::string(20, ' ') + std::to_string(p) + "  ") << "position " << p;
        EXPECT_EQ(shown.at(10 + 2 * p, 21).colour, 7);
        // The text starts at offset 23, so its length is the last non-blank offset minus 22: "Blu"
        // ends at offset 25 and gives 3.
        const std::string text = row.substr(23, row.find_last_not_of(' ') - 22);
        shownOptions.push_back(text);
    }
    // The shown order depends on the shuffle, so both lists are sorted; a lost, doubled or altered
    // option still makes them differ.
    std::sort(shownOptions.begin(), shownOptions.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(shownOptions, wanted);
    // The ignored keys must have been read too, not just the one that answers.
    EXPECT_FALSE(display.keysLeft());
}

std::vector<std::string> optionsOf(int n) {
    const auto& o = kFixtureQuestions[n - 1].options;
    return {o.begin(), o.end()};
}
const std::string& promptOf(int n) { return kFixtureQuestions[n - 1].prompt; }
// Two-byte keys start with a zero byte, so their length is given; otherwise the string would end
// before its first character. "5" belongs here only because the season question has no fifth
// option.
const std::vector<std::string> kIgnored = {"5", "0", "6", "7", "8", "9", "a", " ", kEnter, kEsc, std::string("\0H", 2),
                                           std::string("\0;", 2), kBackspace};

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionScreen,
    ::testing::Values(
        ScreenCase{"colour first option", kColourQuestion, 1, promptOf(kColourQuestion), optionsOf(kColourQuestion),
                   "Verde", {}, '0'},
        ScreenCase{"colour last option as question 21", kColourQuestion, 21, promptOf(kColourQuestion),
                   optionsOf(kColourQuestion), "Giallo", {}, '4'},
        ScreenCase{"colour middle option", kColourQuestion, 7, promptOf(kColourQuestion), optionsOf(kColourQuestion),
                   "Blu", {"0"}, '2'},
        ScreenCase{"season ignores 5 and other keys", kSeasonQuestion, 2, promptOf(kSeasonQuestion),
                   optionsOf(kSeasonQuestion), "Inverno", kIgnored, '3'},
        ScreenCase{"card suits", kSuitQuestion, 12, promptOf(kSuitQuestion), optionsOf(kSuitQuestion), "Picche \x06", {},
                   '3'},
        ScreenCase{"longest prompt and option that fit", kLongestQuestion, 3, promptOf(kLongestQuestion),
                   optionsOf(kLongestQuestion), "risposta lunga fino all ultima colonna della sua riga: 57", {}, '2'},
        ScreenCase{"last question of the bank", kLastQuestion, 20, promptOf(kLastQuestion), optionsOf(kLastQuestion),
                   "quinta", {}, '4'}),
    [](const auto& testInfo) { return caseName(testInfo.param.what); });

TEST_F(PlayersFixture, FetchQuestionRewindsAndReadsUpToIt) {
    // Going back from the last question and asking for the season twice both fail unless each
    // fetch rewinds, the more so as readNext below has moved the bank on.
    for (int n : {kColourQuestion, kLastQuestion, kSeasonQuestion, kSeasonQuestion, kLongestQuestion}) {
        const Question question = fetchQuestion(game, n);
        EXPECT_EQ(question.prompt, promptOf(n)) << n;
        for (int p = 0; p < 5; ++p) EXPECT_EQ(question.options[p], optionsOf(n)[p]) << n << " option " << p;
        // The read position is left right behind question n.
        EXPECT_EQ(readNext(game.bank).prompt, n < kFixtureBankSize ? promptOf(n + 1) : "*") << n;
    }
}

// The shuffle written out plainly: ten exchanges of positions a and b, each
// drawn as the whole part of five times a random number; a is drawn again
// until its option is not empty, and an empty b starts the exchange again.
std::array<Text, 5> referenceShuffle(std::uint32_t& state, std::array<Text, 5> options) {
    // A console of its own keeps the reference draws from advancing the game's generator.
    Console con;
    con.randomState = state;
    // A random number of 0.37 gives 1.85 and so position 1.
    auto draw = [&con] { return static_cast<int>(std::floor(static_cast<double>(nextRandom(con)) * 5)); };
    for (int done = 0; done < 10;) {
        int a = draw();
        while (options[a].empty()) a = draw();
        int b = draw();
        // Drops a as well, and the exchange is not counted. When a equals b the swap changes
        // nothing but does count, which lets a single non-empty option finish; with none at all
        // the search for a would never end.
        if (options[b].empty()) continue;
        std::swap(options[a], options[b]);
        ++done;
    }
    state = con.randomState;
    return options;
}

TEST_F(PlayersFixture, ShuffleKeepsEmptyOptionsInPlaceAndEveryOptionOnce) {
    const std::vector<std::array<Text, 5>> patterns = {
        {"A 0", "B 1", "C 2", "D 3", "E 4"},
        {"A 0", "B 1", "C 2", "D 3", ""},
        {"", "B 1", "", "D 3", "E 4"},
        {"", "", "C 2", "", ""},
    };
    for (const auto& pattern : patterns) {
        // Steps through 17 start states, from 1 to 16777169, for each pattern.
        for (std::uint32_t state = 1; state < 16777216u; state += 1048573u) {
            Question question{"?", pattern};
            game.console.randomState = state;
            std::uint32_t referenceState = state;
            const auto want = referenceShuffle(referenceState, pattern);
            shuffleOptions(game, question);
            EXPECT_EQ(question.options, want) << state;
            // Equal end states show that the shuffle also drew as often as the reference, redraws
            // for empty options included, so later random numbers agree too.
            EXPECT_EQ(game.console.randomState, referenceState) << state;

            // Built from the reference result, so this check covers the real shuffle through the
            // equality tested above.
            std::vector<Text> before(pattern.begin(), pattern.end()), after(want.begin(), want.end());
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before);
            for (int p = 0; p < 5; ++p) {
                if (pattern[p].empty()) {
                    EXPECT_TRUE(question.options[p].empty()) << p;
                }
            }
        }
    }
}

}  // namespace
