// The random generator, the clock and the keyboard poll.
#include "support/console_fixture.h"

namespace {

TEST_F(ConsoleFixture, GeneratorStartsFrom327680) {
    // Worked by hand from state' = (state * 16598013 + 12820163) mod 2^24.
    EXPECT_EQ(nextRandom(con), 11837123 / 16777216.0f);
    EXPECT_EQ(nextRandom(con), 8949370 / 16777216.0f);
    EXPECT_EQ(nextRandom(con), 9722709 / 16777216.0f);
}

TEST_F(ConsoleFixture, SeedingTakesBits32To63OfTheDouble) {
    seedRandom(con, 0);
    EXPECT_EQ(con.randomState, 0u);
    EXPECT_EQ(nextRandom(con), 12820163 / 16777216.0f);

    // 43200.5 is 0x40E5181000000000: 0x1810 xor 0x40E5 = 0x58F5 into bits 8..23.
    con.randomState = 327680;
    seedRandom(con, 43200.5);
    EXPECT_EQ(con.randomState, 0x58F500u);

    // The low eight bits survive a seeding.
    con.randomState = 0xABCDEF;
    seedRandom(con, 0);
    EXPECT_EQ(con.randomState, 0xEFu);
}

TEST_F(ConsoleFixture, LargestStateStaysBelowOne) {
    con.randomState = 12895468;  // its successor is 2^24 - 1
    float r = nextRandom(con);
    EXPECT_EQ(con.randomState, 16777215u);
    EXPECT_LT(r, 1.0f);
    EXPECT_EQ(static_cast<int>(wholePart(static_cast<double>(r) * 27)), 26);
}

TEST_F(ConsoleFixture, ClockReadsSecondsSinceMidnightInHundredths) {
    display.setClock(3723.45);  // 01:02:03.45
    float t = secondsSinceMidnight(con);
    EXPECT_NEAR(t, 3723.46, 0.005);  // each reading of the virtual clock moves it on by 1/100 s
    display.setClock(86399.98);
    EXPECT_NEAR(secondsSinceMidnight(con), 86399.99f, 0.01);
    EXPECT_NEAR(secondsSinceMidnight(con), 0.0f, 0.001);  // midnight starts again from 0
}

TEST_F(ConsoleFixture, PollKeyNeverWaits) {
    EXPECT_EQ(pollKey(con), "");
    display.press(std::string("\0H", 2));
    display.typeAhead("a");
    EXPECT_EQ(pollKey(con), "");  // nothing is handed over until the game waits
    waitOnDisplay(con, Waiting::ForKey);
    EXPECT_EQ(pollKey(con), std::string("\0H", 2));
    EXPECT_EQ(pollKey(con), "a");
    EXPECT_EQ(pollKey(con), "");
}

TEST_F(ConsoleFixture, GridIsShownOnlyWhenChangedAndAboutToWait) {
    display.press("x");
    display.press("y");
    moveCursor(con, 1, 1);
    printText(con, "abc");
    EXPECT_EQ(display.row(1).substr(0, 3), "   ");  // not yet shown
    waitOnDisplay(con, Waiting::ForKey);
    EXPECT_EQ(display.row(1).substr(0, 3), "abc");
    int shown = display.presents();
    waitOnDisplay(con, Waiting::ForKey);
    EXPECT_EQ(display.presents(), shown);  // nothing changed, nothing sent
}

TEST_F(ConsoleFixture, ScrollsAreReportedWithTheGrid) {
    display.press("x");
    moveCursor(con, 24, 1);
    endLine(con);
    endLine(con);
    waitOnDisplay(con, Waiting::ForKey);
    EXPECT_EQ(display.scrolledRowsShown(), 2);
}

TEST_F(ConsoleFixture, SignalEndsTheGameWithConventionalStatus) {
    display.raiseSignal(15);
    display.press("x");
    try {
        waitOnDisplay(con, Waiting::ForKey);
        FAIL() << "the wait should have ended the game";
    } catch (const GameOver& over) {
        EXPECT_EQ(over.status, 143);
        EXPECT_EQ(display.pendingSignal(), 15);  // for the program to end by
    }
    EXPECT_FALSE(display.isOpen());
}

}  // namespace
