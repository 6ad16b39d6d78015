// The setup screen driven by scripted keys, checked on the screen rows.
#include <optional>

#include "play/driver.h"
#include "game/setup_screen.h"
#include "support/console_fixture.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kEnter = "\r";
// The length is given because the key's text starts with a NUL byte; built from the bare literal,
// the string would be empty.
const std::string kUp("\0H", 2);

// A test queues its keys, then calls run(), which leaves exactly one outcome behind: settings
// filled, ended set or waiting set.
struct SetupScreen : ConsoleFixture {
    std::optional<GameSettings> settings;
    bool ended = false;   // the game ended (ESC)
    bool waiting = false; // the script ran out while a key was awaited

    // The box is drawn in colour 4 before the setup starts, so a test can check that the questions
    // leave it alone.
    SetupScreen() {
        clearScreen(con);
        setColour(con, 4);
        drawTitleBox(con);
    }
    void run() {
        try {
            settings = runSetupScreen(con, 27);
        } catch (const GameOver& over) {
            EXPECT_EQ(over.status, 0);
            ended = true;
        } catch (const ScriptEnded& end) {
            EXPECT_EQ(end.waiting, Waiting::ForKey);
            waiting = true;
        }
    }
    // Columns count from 1 but the string from 0, hence the minus one: shown(5, 29, 24) reads
    // columns 29 to 52.
    std::string shown(int row, int first, int length) const { return display.row(row).substr(first - 1, length); }
    int colourAt(int row, int column) const { return display.screen().at(row, column).colour; }
};

TEST_F(SetupScreen, DrawsThreeQuestionsAroundTheTitleBox) {
    display.press("3");
    display.press("2");
    run();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(shown(5, 29, 24), "       Uomini: 3        ");
    EXPECT_EQ(colourAt(5, 36), 3);
    EXPECT_EQ(shown(17, 29, 24), "       Donne: 2         ");
    EXPECT_EQ(colourAt(17, 36), 5);
    EXPECT_EQ(shown(19, 14, 55), " Quante domande a testa devo fare ?  (min.  3, max 21) ");
    EXPECT_EQ(colourAt(19, 15), 6);
    EXPECT_EQ(shown(20, 35, 14), " Risposta: 10 ");
    // "Risposta: " takes columns 36 to 45, so the digits stand in 46 and 47; this is the units
    // digit.
    EXPECT_EQ(colourAt(20, 47), 6);
    // The title box stays, in red.
    EXPECT_EQ(shown(7, 25, 31), std::string(" ").append(29, '\xB2').append(" "));
    EXPECT_EQ(shown(11, 26, 29), "\xB2\xB1\xB0 AMORICOMPATIBILIMETRO \xB0\xB1\xB2");
    EXPECT_EQ(shown(10, 26, 29), std::string("\xB2\xB1\xB0").append(23, ' ').append("\xB0\xB1\xB2"));
    EXPECT_EQ(shown(15, 26, 29), std::string(29, '\xB2'));
    EXPECT_EQ(colourAt(11, 30), 4);
}

TEST_F(SetupScreen, MenQuestionWaitsInCyanOnRow5) {
    run();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(shown(5, 30, 22), " Quanti uomini ? (1-9)");
    EXPECT_EQ(colourAt(5, 31), 3);
    EXPECT_EQ(shown(17, 30, 22), std::string(22, ' '));
}

// Each case: keys for the question count after "3" men and "2" women, the
// field shown at the end and the accepted count (0: still waiting).
struct AnswerCase {
    const char* name;
    std::vector<std::string> keys;
    std::string field;
    int accepted;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class AnswerField : public SetupScreen, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerField, ShiftsDigitsInFromTheRight) {
    display.press("3");
    display.press("2");
    for (const auto& k : GetParam().keys) display.press(k);
    run();
    EXPECT_EQ(shown(20, 36, 12), "Risposta: " + GetParam().field);
    // Zero can stand for "not accepted" because no count below 3 is ever accepted.
    if (GetParam().accepted) {
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->questionsPerPerson, GetParam().accepted);
        EXPECT_EQ(settings->menCount, 3);
        EXPECT_EQ(settings->womenCount, 2);
    } else {
        EXPECT_TRUE(waiting);
    }
}

// The field starts at 10; each digit pushes the tens digit out, and a leading zero shows as a
// blank. So 5 turns 10 into 05, shown " 5". In the fourth case 2 and 5 give 25, Enter is refused,
// then 0 gives 50 and 1 gives 01, below the minimum.
const AnswerCase kAnswerCases[] = {
    {"EnterAtOnceAcceptsTen", {kEnter}, "10", 10},
    {"FiveAfterTenIsFive", {"5", kEnter}, " 5", 5},
    {"TwentyFiveIsAboveTheMaximum", {"2", "5", kEnter}, "25", 0},
    {"FiftyThenOneIsBelowTheMinimum", {"2", "5", kEnter, "0", "1", kEnter}, " 1", 0},
    {"ZeroZeroIsIgnored", {"0", "0", kEnter}, " 0", 0},
    {"TwentyOneIsTheMaximum", {"2", "1", kEnter}, "21", 21},
    {"ThreeIsTheMinimum", {"0", "3", kEnter}, " 3", 3},
    {"TwoIsRefused", {"2", kEnter}, " 2", 0},
    {"OtherKeysAreIgnored", {"a", kUp, " ", "\b", "-", "9", kEnter}, " 9", 9},
};

INSTANTIATE_TEST_SUITE_P(Setup, AnswerField, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SetupScreen, RefusedCountKeysLeaveTheScreenUnchanged) {
    const std::vector<std::string> refused = {"0", kEsc, kEnter, "a", kUp, " "};
    for (const auto& k : refused) display.press(k);
    display.press("4");
    for (const auto& k : refused) display.press(k);
    display.press("9");
    run();
    ASSERT_TRUE(waiting);
    const auto& screens = display.screensAtKeys();
    // One screen is kept per key handed over, as it stood before that key: 6 refused, the 4, 6
    // refused, the 9, so 14. Screens 0 to 6 belong to the men's question and 7 to 13 to the
    // women's.
    ASSERT_EQ(screens.size(), 2 * refused.size() + 2);
    for (std::size_t i = 1; i <= refused.size(); ++i) EXPECT_EQ(screens[i], screens[0]) << "men, key " << i;
    for (std::size_t i = refused.size() + 2; i <= 2 * refused.size() + 1; ++i)
        EXPECT_EQ(screens[i], screens[refused.size() + 1]) << "women, key " << i;
    EXPECT_EQ(shown(5, 36, 9), "Uomini: 4");
    EXPECT_EQ(shown(17, 36, 8), "Donne: 9");
}

TEST_F(SetupScreen, RefusedEnterLeavesTheFieldAlone) {
    display.pressEach("12");
    display.press("2");
    display.press("5");
    display.press(kEnter);
    display.press(kEnter);
    run();
    const auto& screens = display.screensAtKeys();
    ASSERT_EQ(screens.size(), 6u);
    // Screen 4 is from before the first Enter and screen 5 from before the second; the final
    // screen shows what the second left.
    EXPECT_EQ(screens[4], screens[5]);
    EXPECT_EQ(display.screen(), screens[5]);
}

// The first two ESCs meet the count questions and are passed over, so each 1 still answers; the
// third meets the answer field.
TEST_F(SetupScreen, EscEndsTheGameOnlyInTheAnswerField) {
    display.press(kEsc);
    display.press("1");
    display.press(kEsc);
    display.press("1");
    display.press(kEsc);
    run();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(display.isOpen());
    EXPECT_FALSE(settings);
}

// Had the keys typed ahead been kept, the 4 would have answered for the women, the 5 would have
// made the field 57, and Enter would have ended the wait.
TEST_F(SetupScreen, TypeAheadIsDiscarded) {
    display.press("3");
    display.typeAhead("4");  // pressed right behind the 3: lost
    display.press("2");
    display.typeAhead("5");
    display.press("7");
    display.typeAhead(kEnter);  // lost too: the field stays at 7
    run();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(shown(5, 36, 9), "Uomini: 3");
    EXPECT_EQ(shown(17, 36, 8), "Donne: 2");
    EXPECT_EQ(shown(20, 36, 12), "Risposta:  7");
}

TEST(SetupLimits, FollowTheBankSize) {
    // Minimum 3, maximum 4/5 of the bank rounded down, default their middle but at most 10.
    struct Case {
        int bankSize;
        std::string line;  // the "(min. ##, max ##)" part
        std::string field;
    };
    // For 27, 4/5 is 21.6, so 21; the middle of 3 and 21 is 12, cut to 10. For 10 the maximum is 8
    // and the middle 5.5 becomes 5.
    const Case cases[] = {{27, "(min.  3, max 21)", "10"}, {10, "(min.  3, max  8)", " 5"}, {9, "(min.  3, max  7)", " 5"}};
    for (const auto& c : cases) {
        ScriptedDisplay display;
        Console con;
        con.display = &display;
        openDisplay(con);
        display.pressEach("11");
        try {
            // The two keys answer both counts and none is left for the answer field, so
            // ScriptEnded is the expected way out, with the limits already on the screen.
            runSetupScreen(con, c.bankSize);
        } catch (const ScriptEnded&) {
        }
        EXPECT_EQ(display.row(19).substr(50, 17), c.line) << c.bankSize;
        EXPECT_EQ(display.row(20).substr(45, 2), c.field) << c.bankSize;
    }
}

}  // namespace
