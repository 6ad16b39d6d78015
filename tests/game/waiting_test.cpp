// Waiting for keys and for the clock.
#include "game/waiting.h"
#include "support/console_fixture.h"

namespace {

const std::string kEsc = "\x1b";

TEST_F(ConsoleFixture, WaitKeyReturnsTheFirstKeyAndDropsTheRest) {
    platform.press("a");
    platform.typeAhead("b");
    platform.typeAhead("c");
    platform.press("d");
    EXPECT_EQ(waitKey(con), "a");
    EXPECT_EQ(waitKey(con), "d");
    EXPECT_THROW(waitKey(con), ScriptEnded);
}

TEST_F(ConsoleFixture, PauseLastsOneSecondAndDropsAKey) {
    platform.pressDuringPause("x");
    double before = platform.elapsedSeconds();
    pauseOneSecond(con);
    EXPECT_NEAR(platform.elapsedSeconds() - before, 1.0, 0.03);
    EXPECT_EQ(pollKey(con), "");  // the pause took the key
}

TEST_F(ConsoleFixture, EscDuringAPauseEndsTheGameWhenTheSecondIsOver) {
    platform.pressDuringPause(kEsc);
    double before = platform.elapsedSeconds();
    try {
        pauseOneSecond(con);
        FAIL() << "ESC should end the game";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.status, 0);
    }
    EXPECT_GE(platform.elapsedSeconds() - before, 1.0);
    EXPECT_FALSE(platform.isOpen());
}

TEST_F(ConsoleFixture, APauseLooksAtOneKeyOnly) {
    platform.pressDuringPause("x");
    platform.typeAhead(kEsc);
    pauseOneSecond(con);  // takes the x
    EXPECT_THROW(pauseOneSecond(con), GameOver);  // finds the ESC
}

TEST_F(ConsoleFixture, PauseAcrossMidnightStillLastsOneSecond) {
    platform.setClock(86399.7);
    double before = platform.elapsedSeconds();
    pauseOneSecond(con);
    EXPECT_NEAR(platform.elapsedSeconds() - before, 1.0, 0.03);
}

TEST_F(ConsoleFixture, PauseIgnoresAKeyMeantForAPrompt) {
    platform.press("a");  // handed over only to a key wait
    pauseOneSecond(con);
    EXPECT_EQ(waitKey(con), "a");
}

}  // namespace
