// The question draw against a plain, slow reference written straight from
// the procedure: redraw every slot until all differ, with one men's and one
// women's exchange per pair of slots in every attempt. The draw under test
// jumps over attempts and works out the exchanges in stretches, on several
// threads and in the lanes of a vector kernel, so every comparison is made
// with each kernel this processor runs, on one thread, two and all the
// machine's; short stretches and one attempt per lane are forced so that
// even a draw of a few attempts is split among threads and lanes.
#include "game/question_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "game/draw_reference.h"
#include "support/scripted_display.h"

namespace {


// The generator stepped by hand, count times.
std::uint32_t stepped(std::uint32_t state, long count) {
    for (long i = 0; i < count; ++i) state = (state * 16598013u + 12820163u) % 16777216u;
    return state;
}

// The ways of sharing out the work that every draw is checked under, for
// one kernel.
struct Spread {
    std::string name;
    DrawWorkers workers;
};
std::vector<Spread> spreadsFor(DrawKernel kernel) {
    const int all = machineWorkers().threads;
    return {
        {"one thread", DrawWorkers{1, DrawWorkers{}.minNumbersEach, kernel, 0}},
        {"two threads, one attempt per lane", DrawWorkers{2, 1, kernel, 1}},
        {"all threads, three attempts per lane", DrawWorkers{all, 1, kernel, 3}},
    };
}

// Every kernel this processor runs, each under every spread, then the draw
// as the game makes it.
std::vector<Spread> everySpread() {
    std::vector<Spread> out;
    for (const DrawKernelInfo& k : drawKernels()) {
        if (!k.runsHere()) continue;
        for (Spread s : spreadsFor(k.id)) {
            s.name = std::string(k.name) + ", " + s.name;
            out.push_back(s);
        }
    }
    out.push_back({"as the game draws", machineWorkers()});
    return out;
}


struct Shape {
    int men, women, questions;
};

// Draws from `start` under every spread and compares all the draw leaves
// behind with the reference's.
void expectSameDrawEverySpread(Shape shape, std::uint32_t start, const DrawResult& want) {
    static const std::vector<Spread> spreads = everySpread();
    for (const Spread& spread : spreads) {
        SCOPED_TRACE(spread.name);
        Game game = gameFor(shape.men, shape.women, shape.questions);
        game.console.randomState = start;
        EXPECT_EQ(drawFromCurrentState(game, spread.workers), want.attempts);
        EXPECT_EQ(game.drawnQuestions, want.drawn);
        EXPECT_EQ(game.menNames, want.men);
        EXPECT_EQ(game.womenNames, want.women);
        EXPECT_EQ(game.console.randomState, want.stateAfter);
        EXPECT_EQ(tossCoin(game), want.toss);
    }
}

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.men << " men, " << s.women << " women, " << s.questions << " questions";
}

class DrawAgainstReference : public ::testing::TestWithParam<Shape> {};

TEST_P(DrawAgainstReference, SameQuestionsNamesStateAndToss) {
    const Shape shape = GetParam();
    const long numbersPerAttempt = shape.questions + 4L * shape.questions * (shape.questions - 1) / 2;
    // Seed states are s * 256 after seeding; spread s over its 16 bits.
    for (std::uint32_t s = 7; s < 65536; s += 2621) {
        const std::uint32_t start = s << 8;
        Game game = gameFor(shape.men, shape.women, shape.questions);
        game.console.randomState = start;
        const DrawResult want = referenceDraw(start, shape.questions, 27, game.menNames, game.womenNames);

        EXPECT_EQ(drawFromCurrentState(game), want.attempts) << s;
        EXPECT_EQ(game.drawnQuestions, want.drawn) << s;
        EXPECT_EQ(game.menNames, want.men) << s;
        EXPECT_EQ(game.womenNames, want.women) << s;
        EXPECT_EQ(game.console.randomState, want.stateAfter) << s;
        EXPECT_EQ(game.console.randomState, stepped(start, want.attempts * numbersPerAttempt)) << s;
        EXPECT_EQ(tossCoin(game), want.toss) << s;

        EXPECT_EQ(game.drawnQuestions[0], 0);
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
                             return std::to_string(s.men) + "men_" + std::to_string(s.women) + "women_" +
                                    std::to_string(s.questions) + "questions";
                         });




class EveryShape : public ::testing::TestWithParam<CountSeed> {};

TEST_P(EveryShape, EveryTeamMatchesTheReference) {
    const CountSeed c = GetParam();
    const EveryTeamResult all = referenceDrawEveryTeam(c.seed << 8, c.questions, 27);
    ASSERT_EQ(all.attempts, c.attempts);
    for (int men = 1; men <= 9; ++men) {
        for (int women = 1; women <= 9; ++women) {
            SCOPED_TRACE(std::to_string(men) + " men, " + std::to_string(women) + " women");
            DrawResult want;
            want.drawn = all.drawn;
            want.men = all.men[static_cast<std::size_t>(men)];
            want.women = all.women[static_cast<std::size_t>(women)];
            want.stateAfter = all.stateAfter;
            want.toss = all.toss;
            want.attempts = all.attempts;
            expectSameDrawEverySpread(Shape{men, women, c.questions}, c.seed << 8, want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    QuestionCounts, EveryShape,
    ::testing::ValuesIn(kCountSeeds),
    [](const auto& testInfo) { return std::to_string(testInfo.param.questions) + "questions"; });



class SlowestSeeds : public ::testing::TestWithParam<SlowSeed> {};

TEST_P(SlowestSeeds, FullSizeMatchesTheReference) {
    const SlowSeed slow = GetParam();
    const Shape shape{9, 9, 21};
    const Game names = gameFor(9, 9, 21);
    const DrawResult want = referenceDraw(slow.seed << 8, 21, 27, names.menNames, names.womenNames);
    ASSERT_EQ(want.attempts, slow.attempts);
    expectSameDrawEverySpread(shape, slow.seed << 8, want);
}

INSTANTIATE_TEST_SUITE_P(AtTwentyOneQuestions, SlowestSeeds,
                         ::testing::ValuesIn(kSlowestSeeds),
                         [](const auto& testInfo) { return "seed" + std::to_string(testInfo.param.seed); });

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

// A clock that moves on by a few seconds at every reading, so a second
// reading (a second seeding) gives another seed.
class MovingClock : public ScriptedDisplay {
public:
    explicit MovingClock(long cs) : cs_(cs) {}
    long centisecondsSinceMidnight() override {
        long now = cs_;
        cs_ = (cs_ + 347) % (24L * 3600 * 100);
        return now;
    }

private:
    long cs_;
};

TEST(DrawQuestions, SeedsFromTheClockOnceAndIsRepeatable) {
    for (long cs : {0L, 4512345L, 8639999L}) {
        // The reference seeds from the first reading only.
        MovingClock probeClock(cs);
        Console probe;
        probe.display = &probeClock;
        seedRandom(probe, static_cast<double>(secondsSinceMidnight(probe)));
        Game seeded = gameFor(3, 4, 6);
        const DrawResult want = referenceDraw(probe.randomState, 6, 27, seeded.menNames, seeded.womenNames);

        MovingClock clock(cs);
        seeded.console.display = &clock;
        drawQuestions(seeded);
        EXPECT_EQ(seeded.drawnQuestions, want.drawn) << cs;
        EXPECT_EQ(seeded.menNames, want.men) << cs;
        EXPECT_EQ(seeded.womenNames, want.women) << cs;
        EXPECT_EQ(tossCoin(seeded), want.toss) << cs;

        MovingClock sameStart(cs);
        Game again = gameFor(3, 4, 6);
        again.console.display = &sameStart;
        drawQuestions(again);
        EXPECT_EQ(again.drawnQuestions, seeded.drawnQuestions);
        EXPECT_EQ(again.menNames, seeded.menNames);
        EXPECT_EQ(again.womenNames, seeded.womenNames);
        EXPECT_EQ(tossCoin(again), want.toss);
    }
}

}  // namespace

#if defined(__linux__)
// The draw takes as many workers as the processors this process may run on,
// as `taskset` sets them: under `taskset -c 0`, one.
TEST(DrawWorkersTest, FollowTheProcessorAffinity) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &before)) cpus.push_back(c);
    for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        if (cpus.size() < count) continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (std::size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        EXPECT_EQ(machineWorkers().threads, static_cast<int>(count));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}
#endif
