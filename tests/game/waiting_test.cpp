// Waiting for keys and for the clock.
#include "game/waiting.h"
#include "support/console_fixture.h"

#include <algorithm>
#include <string>

namespace {

const std::string kEsc = "\x1b";

TEST_F(ConsoleFixture, WaitKeyReturnsTheFirstKeyAndDropsTheRest) {
    display.press("a");
    display.typeAhead("b");
    display.typeAhead("c");
    display.press("d");
    EXPECT_EQ(waitKey(con), "a");
    EXPECT_EQ(waitKey(con), "d");
    EXPECT_THROW(waitKey(con), ScriptEnded);
}

TEST_F(ConsoleFixture, PauseLastsOneSecondAndDropsAKey) {
    display.pressDuringPause("x");
    double before = display.elapsedSeconds();
    pauseOneSecond(con);
    EXPECT_NEAR(display.elapsedSeconds() - before, 1.0, 0.03);
    EXPECT_EQ(pollKey(con), "");  // the pause took the key
}

TEST_F(ConsoleFixture, EscDuringAPauseEndsTheGameWhenTheSecondIsOver) {
    display.pressDuringPause(kEsc);
    double before = display.elapsedSeconds();
    try {
        pauseOneSecond(con);
        FAIL() << "ESC should end the game";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.status, 0);
    }
    EXPECT_GE(display.elapsedSeconds() - before, 1.0);
    EXPECT_FALSE(display.isOpen());
}

TEST_F(ConsoleFixture, APauseLooksAtOneKeyOnly) {
    display.pressDuringPause("x");
    display.typeAhead(kEsc);
    pauseOneSecond(con);  // takes the x
    EXPECT_THROW(pauseOneSecond(con), GameOver);  // finds the ESC
}

TEST_F(ConsoleFixture, PauseAcrossMidnightStillLastsOneSecond) {
    display.setClock(86399.7);
    double before = display.elapsedSeconds();
    pauseOneSecond(con);
    EXPECT_NEAR(display.elapsedSeconds() - before, 1.0, 0.03);
}

// A pause sleeps through its second rather than polling: it waits on the
// display once or twice and reads the clock a few times, with or without
// keys waiting, and it lasts one second, give or take one step of the clock,
// across midnight too. Keys typed during a pause stay queued through it.
struct PauseCase {
    const char* name;
    double timeOfDay;
    int keysTyped;  // during the first pause; all but one stay queued for the second
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseSleeps : public ConsoleFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseSleeps, OneSecondInAFewWaits) {
    const PauseCase c = GetParam();
    display.setClock(c.timeOfDay);
    for (int k = 0; k < c.keysTyped; ++k) {
        if (k == 0)
            display.pressDuringPause("x");
        else
            display.typeAhead("y");
    }
    for (int pause = 1; pause <= 2; ++pause) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        const double before = display.elapsedSeconds();
        const long waits = display.waits(Waiting::ForClock), readings = display.clockReadings();
        pauseOneSecond(con);
        const double lasted = display.elapsedSeconds() - before;
        EXPECT_GE(lasted, 1.0);
        EXPECT_LE(lasted, 1.03);  // a clock step, and a step for each of two readings of the scripted clock
        EXPECT_LE(display.waits(Waiting::ForClock) - waits, 2);
        EXPECT_LE(display.clockReadings() - readings, 4);
    }
    // Each pause took one key; the rest still wait.
    long left = 0;
    while (!pollKey(con).empty()) ++left;
    EXPECT_EQ(left, std::max(c.keysTyped - 2, 0));
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseSleeps,
                         ::testing::Values(PauseCase{"AtNoon", 43200, 0}, PauseCase{"AtNoonWithKeysTyped", 43200, 20},
                                           PauseCase{"ThreeTenthsBeforeMidnight", 86399.7, 20},
                                           PauseCase{"FiveHundredthsBeforeMidnight", 86399.95, 0},
                                           PauseCase{"AtMidnightWithKeysTyped", 0, 5}, PauseCase{"JustBeforeMidnightWithKeysTyped", 86399.5, 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ConsoleFixture, PauseIgnoresAKeyMeantForAPrompt) {
    display.press("a");  // handed over only to a key wait
    pauseOneSecond(con);
    EXPECT_EQ(waitKey(con), "a");
}

}  // namespace
