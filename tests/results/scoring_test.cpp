// Affinity scoring: equal answer pairs, couple percentages and most-liked
// percentages, on answer strings set by hand. Expected values are worked out
// from the digit counts: pairs = sum over digits of (his count x her count),
// couple = 25 x pairs / N, liked = 25 x (sum of pairs) / (N x partners).
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "results/results.h"

namespace {

struct ScoringCase {
    const char* what;
    int n;
    std::vector<Text> men, women;
    std::vector<std::vector<int>> pairs;   // [man][woman]
    std::vector<std::vector<int>> couple;  // [man][woman]
    std::vector<int> menLiked, womenLiked;
};

const ScoringCase kScoringCases[] = {
    {"each digit twice, any order", 10, {"0123401234"}, {"4433221100"}, {{20}}, {{50}}, {50}, {50}},
    {"all zeros on both sides", 10, {"0000000000"}, {"0000000000"}, {{100}}, {{250}}, {250}, {250}},
    {"zeros against ones", 10, {"0000000000"}, {"1111111111"}, {{0}}, {{0}}, {0}, {0}},
    {"four zeros each", 4, {"0000"}, {"0000"}, {{16}}, {{100}}, {100}, {100}},
    {"order within a string does not matter", 3, {"012"}, {"012", "210"}, {{3, 3}}, {{25, 25}}, {25}, {25, 25}},
    {"a third, fraction dropped", 3, {"001"}, {"011"}, {{4}}, {{33}}, {33}, {33}},
    {"above 100 with a single partner", 6, {"000000"}, {"000001"}, {{30}}, {{125}}, {125}, {125}},
    {"his mean floored once, not the mean of the floors", 3, {"001"}, {"001", "023"}, {{5, 2}}, {{41, 16}}, {29}, {41, 16}},
    {"her mean over the men's column", 3, {"001", "023"}, {"001"}, {{5}, {2}}, {{41}, {16}}, {41, 16}, {29}},
    {"two men, three women, rows and columns kept apart", 3, {"000", "123"}, {"001", "444", "321"},
     {{6, 0, 0}, {1, 0, 3}}, {{50, 0, 0}, {8, 0, 25}}, {16, 11}, {29, 0, 12}},
};

Game scoredGame(const ScoringCase& c) {
    Game game;
    game.settings = {static_cast<int>(c.men.size()), static_cast<int>(c.women.size()), c.n};
    createLists(game);
    game.menAnswers = c.men;
    game.womenAnswers = c.women;
    computeAffinities(game);
    return game;
}

TEST(Scoring, PairsCouplesAndLikedFromTheWorkedExamples) {
    for (const auto& c : kScoringCases) {
        SCOPED_TRACE(c.what);
        Game game = scoredGame(c);
        EXPECT_EQ(game.affinityTable, c.pairs);
        for (int m = 0; m < static_cast<int>(c.men.size()); ++m) {
            for (int w = 0; w < static_cast<int>(c.women.size()); ++w)
                EXPECT_EQ(couplePercent(game, m, w), c.couple[m][w]) << "man " << m << ", woman " << w;
            EXPECT_EQ(likedPercent(game, Group::Men, m), c.menLiked[m]) << "man " << m;
        }
        for (int w = 0; w < static_cast<int>(c.women.size()); ++w)
            EXPECT_EQ(likedPercent(game, Group::Women, w), c.womenLiked[w]) << "woman " << w;
    }
}

TEST(Scoring, TheTableIsRefilledNotAddedTo) {
    Game game = scoredGame(kScoringCases[0]);
    computeAffinities(game);
    EXPECT_EQ(game.affinityTable[0][0], 20);
}

// The largest possible game: 21 identical answers on both sides give 441
// pairs and 525 per cent, the widest value a line has to hold.
TEST(Scoring, TheLargestValue) {
    Game game;
    game.settings = {9, 9, 21};
    createLists(game);
    game.menAnswers.assign(9, Text(21, '3'));
    game.womenAnswers.assign(9, Text(21, '3'));
    computeAffinities(game);
    EXPECT_EQ(game.affinityTable[8][8], 441);
    EXPECT_EQ(couplePercent(game, 8, 8), 525);
    EXPECT_EQ(likedPercent(game, Group::Women, 4), 525);
}

}  // namespace
