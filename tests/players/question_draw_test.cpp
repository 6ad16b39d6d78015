// The question draw against a plain, slow reference written straight from
// the rules: redraw every slot until all differ, with one men's and one
// women's exchange per pair of slots in every attempt.
#include "game/question_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "support/scripted_platform.h"

namespace {

// What one reference draw leaves behind. Slot 0 of drawn stays 0 because questions are numbered
// from 1, and stateAfter is the generator's state before the toss takes its number.
struct DrawResult {
    std::vector<int> drawn;
    std::vector<Text> men, women;
    std::uint32_t stateAfter = 0;
    int toss = 0;
    long attempts = 0;
};

// Takes the name lists by value, so the caller's game keeps its order for the real draw. Names
// stay shuffled from one failed attempt to the next, and the generator runs on without reseeding,
// so the result depends on every attempt made.
DrawResult referenceDraw(std::uint32_t state, int n, int bankSize, std::vector<Text> men, std::vector<Text> women) {
    Console con;
    con.randomState = state;
    auto r = [&con] { return static_cast<double>(nextRandom(con)); };
    const int m = static_cast<int>(men.size()), w = static_cast<int>(women.size());
    DrawResult out;
    out.drawn.assign(n + 1, 0);
    for (;;) {
        ++out.attempts;
        // With r from 0 up to but not including 1, this gives 1 to bankSize: for a bank of 27, r =
        // 0.5 gives floor(14.5) = 14.
        for (int k = 1; k <= n; ++k) out.drawn[k] = static_cast<int>(std::floor(r() * bankSize + 1));
        int duplicates = 0;
        // No early exit on a duplicate: the remaining pairs must still make their exchanges and
        // use their numbers, or the names and the generator would drift from the rules.
        for (int i = 1; i <= n; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                // Each index is drawn in its own statement because C++ leaves the order of
                // evaluating function arguments unspecified, and swapping the two draws would
                // change the sequence. Equal indexes are allowed and exchange nothing.
                int a = static_cast<int>(std::floor(r() * m));
                int b = static_cast<int>(std::floor(r() * m));
                std::swap(men[a], men[b]);
                a = static_cast<int>(std::floor(r() * w));
                b = static_cast<int>(std::floor(r() * w));
                std::swap(women[a], women[b]);
                if (out.drawn[i] == out.drawn[j]) ++duplicates;
            }
        }
        if (duplicates == 0) break;
    }
    // Saved before the toss, which uses one more number.
    out.stateAfter = con.randomState;
    out.toss = static_cast<int>(std::floor(r() * 2));
    out.men = std::move(men);
    out.women = std::move(women);
    return out;
}

// The generator stepped by hand, count times.
std::uint32_t stepped(std::uint32_t state, long count) {
    // The product may overflow 32 bits harmlessly: unsigned arithmetic wraps at 2^32, a multiple
    // of 16777216 (2^24), so the remainder is unchanged.
    for (long i = 0; i < count; ++i) state = (state * 16598013u + 12820163u) % 16777216u;
    return state;
}

std::vector<Text> playerNames(const char* prefix, int count) {
    std::vector<Text> list;
    for (int i = 0; i < count; ++i) {
        Text name = prefix;
        name += std::to_string(i + 1);
        list.push_back(name);
    }
    return list;
}

// Sets the state the draw works on directly, without creating lists or opening a display.
// drawnQuestions gets n + 1 entries because slot 0 is unused.
Game gameFor(int men, int women, int n) {
    Game game;
    game.bankSize = 27;
    game.settings = GameSettings{men, women, n};
    game.menNames = playerNames("M", men);
    game.womenNames = playerNames("W", women);
    game.drawnQuestions.assign(n + 1, 0);
    return game;
}

struct Shape {
    int men, women, questions;
};

class DrawAgainstReference : public ::testing::TestWithParam<Shape> {};

TEST_P(DrawAgainstReference, SameQuestionsNamesStateAndToss) {
    const Shape shape = GetParam();
    // One number per slot plus four per pair of slots: 3 questions take 3 + 4 * 3 = 15, and 15
    // questions take 15 + 4 * 105 = 435.
    const long numbersPerAttempt = shape.questions + 4L * shape.questions * (shape.questions - 1) / 2;
    // Seed states are s * 256 after seeding; spread s over its 16 bits.
    for (std::uint32_t s = 7; s < 65536; s += 2621) {
        const std::uint32_t start = s << 8;
        Game game = gameFor(shape.men, shape.women, shape.questions);
        game.console.randomState = start;
        // Must run before the real draw, which reorders the game's own name lists.
        const DrawResult want = referenceDraw(start, shape.questions, 27, game.menNames, game.womenNames);

        EXPECT_EQ(drawFromCurrentState(game), want.attempts) << s;
        EXPECT_EQ(game.drawnQuestions, want.drawn) << s;
        EXPECT_EQ(game.menNames, want.men) << s;
        EXPECT_EQ(game.womenNames, want.women) << s;
        EXPECT_EQ(game.console.randomState, want.stateAfter) << s;
        // Checks the count of numbers used without relying on nextRandom, which the reference
        // shares with the code under test.
        EXPECT_EQ(game.console.randomState, stepped(start, want.attempts * numbersPerAttempt)) << s;
        // Comes after the state checks because the reference toss takes the number following the
        // draw.
        EXPECT_EQ(tossCoin(game), want.toss) << s;

        EXPECT_EQ(game.drawnQuestions[0], 0);
        // Skips the unused slot 0. A set drops repeats, so a size equal to the question count
        // proves that all differ, and its first and last elements are the smallest and largest
        // drawn.
        std::set<int> distinct(game.drawnQuestions.begin() + 1, game.drawnQuestions.end());
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(shape.questions)) << s;
        EXPECT_GE(*distinct.begin(), 1);
        EXPECT_LE(*distinct.rbegin(), 27);
        // A group of one keeps its order, though its exchanges use their numbers.
        if (shape.men == 1) {
            EXPECT_EQ(game.menNames, playerNames("M", 1));
        }
        if (shape.women == 1) {
            EXPECT_EQ(game.womenNames, playerNames("W", 1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrawAgainstReference,
                         ::testing::Values(Shape{1, 1, 3}, Shape{9, 9, 3}, Shape{2, 3, 4}, Shape{1, 9, 10},
                                           Shape{9, 1, 10}, Shape{4, 7, 15}),
                         [](const auto& testInfo) {
                             const Shape& s = testInfo.param;
                             // Builds names such as 9men_1women_10questions, since GoogleTest
                             // accepts only letters, digits and underscores here.
                             return std::to_string(s.men) + "men_" + std::to_string(s.women) + "women_" +
                                    std::to_string(s.questions) + "questions";
                         });

// At 21 questions most seeds take tens of thousands of attempts; these two
// are done at the first and the second.
TEST(DrawAtMostQuestions, MatchesTheReferenceOnQuickSeeds) {
    for (std::uint32_t s : {21480u, 62438u}) {
        Game game = gameFor(9, 9, 21);
        game.console.randomState = s << 8;
        const DrawResult want = referenceDraw(s << 8, 21, 27, game.menNames, game.womenNames);
        EXPECT_EQ(drawFromCurrentState(game), want.attempts);
        EXPECT_EQ(game.drawnQuestions, want.drawn);
        EXPECT_EQ(game.menNames, want.men);
        EXPECT_EQ(game.womenNames, want.women);
        EXPECT_EQ(game.console.randomState, want.stateAfter);
    }
}

// A clock that always says the same time of day.
class StoppedClock : public ScriptedPlatform {
public:
    explicit StoppedClock(long cs) : cs_(cs) {}
    long centisecondsSinceMidnight() override { return cs_; }

private:
    long cs_;
};

TEST(DrawQuestions, SeedsFromTheClockOnceAndIsRepeatable) {
    // Midnight, a time past noon and the last centisecond of the day (24 * 360000 - 1).
    for (long cs : {0L, 4512345L, 8639999L}) {
        StoppedClock clock(cs);
        Game seeded = gameFor(3, 4, 6);
        seeded.console.platform = &clock;
        Console probe;
        probe.platform = &clock;
        // The probe is seeded from the same stopped clock, which gives the reference the state
        // drawQuestions should start from.
        seedRandom(probe, static_cast<double>(secondsSinceMidnight(probe)));
        const DrawResult want = referenceDraw(probe.randomState, 6, 27, seeded.menNames, seeded.womenNames);

        drawQuestions(seeded);
        EXPECT_EQ(seeded.drawnQuestions, want.drawn) << cs;
        EXPECT_EQ(seeded.menNames, want.men) << cs;
        EXPECT_EQ(seeded.womenNames, want.women) << cs;
        EXPECT_EQ(tossCoin(seeded), want.toss) << cs;

        // A fresh game is needed because the first draw has shuffled the names in seeded; only the
        // same starting order can end in the same result.
        Game again = gameFor(3, 4, 6);
        again.console.platform = &clock;
        drawQuestions(again);
        EXPECT_EQ(again.drawnQuestions, seeded.drawnQuestions);
        EXPECT_EQ(again.menNames, seeded.menNames);
        EXPECT_EQ(again.womenNames, seeded.womenNames);
        EXPECT_EQ(tossCoin(again), want.toss);
    }
}

}  // namespace
