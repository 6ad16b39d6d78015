// Ranking lines and the exchange sort. Expected lines are written out in
// full, column by column; sort results were traced by hand through the
// exchanges, ties included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "results/results.h"

namespace {

std::string sp(int n) { return std::string(n, ' '); }

struct LineCase {
    Text man, woman;
    int value;
    std::string expected;
};

const LineCase kCoupleLines[] = {
    // 1-5 blank, 6-10 the man, 11-13 heart, 14-17 the woman, 18-36 blank, 37-38 the digits.
    {"MARIO", "ANNA", 42, sp(5) + "MARIO \x03 ANNA" + sp(19) + "42 %"},
    // Three digits fill the field right after the twelve blanks; ten-character
    // names leave no blank but the heart's own.
    {"ABCDEFGHIJ", "KLMNOPQRST", 125, "ABCDEFGHIJ \x03 KLMNOPQRST" + sp(12) + "125 %"},
    {"UOMO n. 1", "DONNA n. 1", 0, " UOMO n. 1 \x03 DONNA n. 1" + sp(12) + "  0 %"},
    {"X", "Y", 525, sp(9) + "X \x03 Y" + sp(9) + sp(12) + "525 %"},
};

TEST(RankingLines, CoupleLines) {
    for (const auto& c : kCoupleLines) {
        SCOPED_TRACE(c.man + " / " + c.woman);
        Text line = coupleLine(c.man, c.woman, c.value);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), 40u);
    }
}

const LineCase kPlayerLines[] = {
    // 1-5 the name, 6-16 blank, 17-18 the digits, 19 blank, 20 the percent sign.
    {"MARIO", "", 42, "MARIO" + sp(11) + "42 %"},
    {"ABCDEFGHIJ", "", 125, "ABCDEFGHIJ" + sp(5) + "125 %"},
    {"DONNA n. 3", "", 0, "DONNA n. 3" + sp(7) + "0 %"},
    {"\x82", "", 7, "\x82" + sp(9) + sp(7) + "7 %"},
};

TEST(RankingLines, PlayerLines) {
    for (const auto& c : kPlayerLines) {
        SCOPED_TRACE(c.man);
        Text line = playerLine(c.man, c.value);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), 20u);
    }
}

struct SortCase {
    const char* what;
    std::vector<Text> labels;
    std::vector<int> values;
    std::vector<Text> sortedLabels;
};

const SortCase kSortCases[] = {
    {"couples with ties", {"A-X", "A-Y", "B-X", "B-Y"}, {50, 75, 50, 75}, {"A-Y", "B-Y", "B-X", "A-X"}},
    {"a larger entry jumps two equal ones", {"E1", "E2", "E3"}, {50, 50, 60}, {"E3", "E2", "E1"}},
    {"equal ones never exchanged with each other", {"A", "B", "C", "D"}, {50, 60, 50, 60}, {"B", "D", "C", "A"}},
    {"all equal keep their order", {"P", "Q", "R"}, {33, 33, 33}, {"P", "Q", "R"}},
    {"rising values", {"a", "b", "c", "d"}, {1, 2, 3, 4}, {"d", "c", "b", "a"}},
    {"one entry", {"only"}, {125}, {"only"}},
};

TEST(RankingSort, ExchangeSortLargestFirst) {
    for (const auto& c : kSortCases) {
        SCOPED_TRACE(c.what);
        std::vector<Text> texts = c.labels;
        std::vector<int> values = c.values;
        sortRanking({texts, values});
        EXPECT_EQ(texts, c.sortedLabels);
        // values travel with their texts
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::size_t from = 0;
            while (c.labels[from] != texts[i]) ++from;
            EXPECT_EQ(values[i], c.values[from]) << texts[i];
        }
    }
}

TEST(RankingSort, SortsOnlyTheSlotsItIsGiven) {
    std::vector<Text> texts = {"low", "high", "outside"};
    std::vector<int> values = {1, 2, 99};
    sortRanking({std::span(texts).first(2), std::span(values).first(2)});
    EXPECT_EQ(texts, (std::vector<Text>{"high", "low", "outside"}));
    EXPECT_EQ(values, (std::vector<int>{2, 1, 99}));
}

// Three men and two women, N = 3. Pairs by digit counts:
//   CARLO 001 / ANNA 000: 6, / BICE 123: 1
//   DINO  044 / ANNA: 3, / BICE: 0
//   EZIO  321 / ANNA: 0, / BICE: 3
// Couples in build order CA 50, CB 8, DA 25, DB 0, EA 0, EB 25 sort to
// CA, DA, EB, CB, EA, DB. Men (25 x pairs / 6): CARLO 29, DINO 12, EZIO 12.
// Women (25 x pairs / 9): ANNA 25, BICE 11.
TEST(BuildRankings, LinesSortedAndStoredInTheGameLists) {
    Game game;
    game.settings = {3, 2, 3};
    createLists(game);
    game.menNames = {"CARLO", "DINO", "EZIO"};
    game.womenNames = {"ANNA", "BICE"};
    game.menAnswers = {"001", "044", "321"};
    game.womenAnswers = {"000", "123"};
    computeAffinities(game);
    buildRankings(game);

    const std::string h = " \x03 ";
    EXPECT_EQ(game.coupleLines, (std::vector<Text>{
                                    sp(5) + "CARLO" + h + "ANNA" + sp(6) + sp(12) + " 50 %",
                                    sp(6) + "DINO" + h + "ANNA" + sp(6) + sp(12) + " 25 %",
                                    sp(6) + "EZIO" + h + "BICE" + sp(6) + sp(12) + " 25 %",
                                    sp(5) + "CARLO" + h + "BICE" + sp(6) + sp(12) + "  8 %",
                                    sp(6) + "EZIO" + h + "ANNA" + sp(6) + sp(12) + "  0 %",
                                    sp(6) + "DINO" + h + "BICE" + sp(6) + sp(12) + "  0 %",
                                }));
    EXPECT_EQ(game.menNames, (std::vector<Text>{"CARLO" + sp(11) + "29 %", "DINO" + sp(12) + "12 %",
                                                "EZIO" + sp(12) + "12 %"}));
    EXPECT_EQ(game.womenNames, (std::vector<Text>{"ANNA" + sp(12) + "25 %", "BICE" + sp(12) + "11 %"}));
    // Women's values over the men's, the men's over the sorted couples' values.
    EXPECT_EQ(game.coupleScores, (std::vector<int>{25, 11, 12, 8, 0, 0}));
}

TEST(BuildRankings, OneManOneWoman) {
    Game game;
    game.settings = {1, 1, 6};
    createLists(game);
    game.menNames = {"UGO"};
    game.womenNames = {"EVA"};
    game.menAnswers = {"000000"};
    game.womenAnswers = {"000001"};
    computeAffinities(game);
    buildRankings(game);
    EXPECT_EQ(game.coupleLines, std::vector<Text>{sp(7) + "UGO \x03 EVA" + sp(7) + sp(12) + "125 %"});
    EXPECT_EQ(game.menNames, std::vector<Text>{"UGO" + sp(12) + "125 %"});
    EXPECT_EQ(game.womenNames, std::vector<Text>{"EVA" + sp(12) + "125 %"});
}

}  // namespace
