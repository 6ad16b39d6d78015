// A questioning run with two men, two women and three questions: the
// screens at each step and the answer strings, which hold bank positions
// whatever the positions the options were shown at.
#include "players/players.h"

#include <gtest/gtest.h>

#include "players_fixture.h"

namespace {

std::string centred(const std::string& text, int column) {
    return std::string(column - 1, ' ') + text + std::string(81 - column - text.size(), ' ');
}

// The fixture bank's colours, seasons (fifth option empty) and card suits.
const std::vector<std::string> kPrompts = {kFixtureQuestions[kColourQuestion - 1].prompt,
                                           kFixtureQuestions[kSeasonQuestion - 1].prompt,
                                           kFixtureQuestions[kSuitQuestion - 1].prompt};

struct PlayerScript {
    Group group;
    std::string name;
    std::vector<std::string> choices;  // option texts, one per question
    std::string answers;               // their bank positions
};

const std::vector<PlayerScript> kPlayers = {
    {Group::Men, "ABCDEFGHIJ", {"Giallo", "Estate", "Fiori \x05"}, "402"},
    {Group::Men, "Z", {"Verde", "Inverno", "Picche \x06"}, "033"},
    {Group::Women, "ANNA", {"Nero", "Autunno", "Cuori \x03"}, "320"},
    {Group::Women, "DE LUCA", {"Rosso", "Primavera", "Quadri \x04"}, "111"},
};

class QuestioningRun : public PlayersFixture {
protected:
    QuestioningRun() : PlayersFixture(GameSettings{2, 2, 3}) {
        game.drawnQuestions = {0, kColourQuestion, kSeasonQuestion, kSuitQuestion};
        game.menNames = {kPlayers[0].name, kPlayers[1].name};
        game.womenNames = {kPlayers[2].name, kPlayers[3].name};
        game.menAnswers = {"stale", "x"};  // emptied when each turn begins
    }
};

TEST_F(QuestioningRun, ScreensAndAnswersOfBothGroups) {
    for (const PlayerScript& player : kPlayers)
        for (const std::string& choice : player.choices) display.answers.push_back({choice, {}});
    // Opening, then one key per announcement; ESC there only moves on.
    display.otherKeys = {"x", kEsc, " ", "\r", "a", std::string("\0H", 2)};

    runQuestioningPhase(game, Group::Men);
    runQuestioningPhase(game, Group::Women);

    EXPECT_EQ(game.menAnswers, (std::vector<Text>{"402", "033"}));
    EXPECT_EQ(game.womenAnswers, (std::vector<Text>{"320", "111"}));
    EXPECT_EQ(game.menNames, (std::vector<Text>{"ABCDEFGHIJ", "Z"}));

    // Opening, announcement, announcement for each group.
    ASSERT_EQ(display.otherScreens.size(), 6u);
    struct Expected {
        std::string row12;
        int colour;
    };
    const Expected others[] = {
        {centred("ORA FACCIO LE DOMANDE AGLI UOMINI", 24), 3}, {centred("DOMANDE PER ABCDEFGHIJ", 29), 4},
        {centred("DOMANDE PER Z", 33), 4},                     {centred("ORA FACCIO LE DOMANDE ALLE DONNE ", 24), 5},
        {centred("DOMANDE PER ANNA", 32), 4},                  {centred("DOMANDE PER DE LUCA", 30), 4},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        const Grid& shown = display.otherScreens[i];
        EXPECT_EQ(shown.rowText(12), others[i].row12) << i;
        EXPECT_EQ(shown.at(12, 34).colour, others[i].colour) << i;
        for (int r = 1; r <= 25; ++r) {
            if (r != 12) {
                EXPECT_EQ(shown.rowText(r), std::string(80, ' ')) << i << " row " << r;
            }
        }
    }

    // The question pages, in order, and the power of this test: some option
    // must have been chosen at a screen position other than its bank one.
    ASSERT_EQ(display.answeredScreens.size(), 12u);
    bool movedOptionChosen = false;
    for (std::size_t i = 0; i < 12; ++i) {
        const PlayerScript& player = kPlayers[i / 3];
        const int q = static_cast<int>(i % 3) + 1;
        const Grid& shown = display.answeredScreens[i];
        const bool men = player.group == Group::Men;
        EXPECT_EQ(shown.rowText(1), centred("AMORICOMPATIBILIMETRO", 30)) << i;
        EXPECT_EQ(shown.at(1, 30).colour, men ? 3 : 5) << i;
        const std::string label = men ? "         DOMANDE UOMINI.           Nome: " : "         DOMANDE DONNE.            Nome: ";
        const std::string paddedName = player.name + std::string(10 - player.name.size(), ' ');
        EXPECT_EQ(shown.rowText(3), label + paddedName + std::string(10, ' ') + "Domanda n.  " + std::to_string(q) +
                                        std::string(6, ' '))
            << i;
        EXPECT_EQ(shown.at(3, 1).colour, 4);
        EXPECT_EQ(shown.at(3, 42).colour, 4);
        EXPECT_EQ(shown.rowText(2), std::string(80, ' ')) << i;
        EXPECT_EQ(shown.rowText(4), std::string(80, ' ')) << i;
        const std::string& prompt = kPrompts[q - 1];
        EXPECT_EQ(shown.rowText(8), centred(prompt, (80 - static_cast<int>(prompt.size())) / 2)) << i;
        if (q == 2) {
            EXPECT_EQ(shown.rowText(20), std::string(80, ' ')) << i;
        }
        const int bankPosition = player.answers[q - 1] - '0';
        if (display.answeredPositions[i] != bankPosition + 1) movedOptionChosen = true;
    }
    EXPECT_TRUE(movedOptionChosen);
}

// ESC ends the game only when the pause of the opening screen finds it.
TEST_F(QuestioningRun, EscEndsTheGameOnlyFromTheOpeningPause) {
    display.pressDuringPause(kEsc);
    EXPECT_THROW(runQuestioningPhase(game, Group::Women), GameOver);
    EXPECT_EQ(display.closes(), 1);
    EXPECT_EQ(display.keysHandedOver().size(), 1u);
}

TEST_F(QuestioningRun, KeyFoundByTheOpeningPauseIsDropped) {
    // "a" is dropped by the pause; ESC is the key that moves on from the
    // opening, "b" the one from the announcement; the script then ends on
    // the first question page.
    display.pressDuringPause("a");
    display.press(kEsc);
    display.press("b");
    try {
        runQuestioningPhase(game, Group::Men);
        FAIL() << "the phase went on without keys";
    } catch (const ScriptEnded& ended) {
        EXPECT_EQ(ended.waiting, Waiting::ForKey);
    }
    EXPECT_EQ(display.closes(), 0);
    ASSERT_EQ(display.screensAtKeys().size(), 3u);
    EXPECT_EQ(display.screensAtKeys()[2].rowText(12), centred("DOMANDE PER ABCDEFGHIJ", 29));
    EXPECT_TRUE(screenreading::isQuestionPage(display.screen()));
    EXPECT_EQ(game.menAnswers[0], "");
}

}  // namespace
