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

#include "support/scripted_platform.h"

namespace {

struct DrawResult {
    std::vector<int> drawn;
    std::vector<Text> men, women;
    std::uint32_t stateAfter = 0;
    int toss = 0;
    long attempts = 0;
};

// The whole part of a number that is never negative (truncation is then
// rounding down), without a call to the maths library.
std::size_t whole(double x) { return static_cast<std::size_t>(x); }

// Puts names[at[i]] at slot i.
std::vector<Text> placed(const std::vector<Text>& names, const std::vector<std::size_t>& at) {
    std::vector<Text> out;
    for (std::size_t i : at) out.push_back(names[i]);
    return out;
}

std::vector<std::size_t> firstPositions(std::size_t count) {
    std::vector<std::size_t> at(count);
    for (std::size_t i = 0; i < count; ++i) at[i] = i;
    return at;
}

// Exchanges the positions the names stand at, and puts the names there at
// the end: the same as exchanging the names, without copying texts.
DrawResult referenceDraw(std::uint32_t state, int n, int bankSize, const std::vector<Text>& men,
                         const std::vector<Text>& women) {
    Console con;
    con.randomState = state;
    auto r = [&con] { return static_cast<double>(nextRandom(con)); };
    const double m = static_cast<double>(men.size()), w = static_cast<double>(women.size());
    std::vector<std::size_t> menAt = firstPositions(men.size()), womenAt = firstPositions(women.size());
    DrawResult out;
    out.drawn.assign(n + 1, 0);
    for (;;) {
        ++out.attempts;
        for (int k = 1; k <= n; ++k) out.drawn[k] = static_cast<int>(whole(r() * bankSize + 1));
        int duplicates = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                std::size_t a = whole(r() * m);
                std::size_t b = whole(r() * m);
                std::swap(menAt[a], menAt[b]);
                a = whole(r() * w);
                b = whole(r() * w);
                std::swap(womenAt[a], womenAt[b]);
                if (out.drawn[i] == out.drawn[j]) ++duplicates;
            }
        }
        if (duplicates == 0) break;
    }
    out.stateAfter = con.randomState;
    out.toss = static_cast<int>(whole(r() * 2));
    out.men = placed(men, menAt);
    out.women = placed(women, womenAt);
    return out;
}

// The generator stepped by hand, count times.
std::uint32_t stepped(std::uint32_t state, long count) {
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

// The reference for every team of one to nine men and one to nine women at
// once: the numbers do not depend on the teams, so one run of the rules
// exchanges, for each pair of slots, in one list per team size.
struct EveryTeamResult {
    std::vector<int> drawn;
    std::vector<std::vector<Text>> men, women;  // [team size]
    std::uint32_t stateAfter = 0;
    int toss = 0;
    long attempts = 0;
};

EveryTeamResult referenceDrawEveryTeam(std::uint32_t state, int n, int bankSize) {
    Console con;
    con.randomState = state;
    auto r = [&con] { return static_cast<double>(nextRandom(con)); };
    std::vector<std::vector<std::size_t>> menAt(10), womenAt(10);
    for (std::size_t size = 1; size <= 9; ++size) menAt[size] = womenAt[size] = firstPositions(size);
    EveryTeamResult out;
    out.drawn.assign(n + 1, 0);
    for (;;) {
        ++out.attempts;
        for (int k = 1; k <= n; ++k) out.drawn[k] = static_cast<int>(whole(r() * bankSize + 1));
        int duplicates = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = i + 1; j <= n; ++j) {
                const double r1 = r(), r2 = r(), r3 = r(), r4 = r();
                for (std::size_t size = 1; size <= 9; ++size) {
                    const double count = static_cast<double>(size);
                    std::swap(menAt[size][whole(r1 * count)], menAt[size][whole(r2 * count)]);
                    std::swap(womenAt[size][whole(r3 * count)], womenAt[size][whole(r4 * count)]);
                }
                if (out.drawn[i] == out.drawn[j]) ++duplicates;
            }
        }
        if (duplicates == 0) break;
    }
    out.stateAfter = con.randomState;
    out.toss = static_cast<int>(whole(r() * 2));
    out.men.assign(10, {});
    out.women.assign(10, {});
    for (std::size_t size = 1; size <= 9; ++size) {
        out.men[size] = placed(playerNames("M", static_cast<int>(size)), menAt[size]);
        out.women[size] = placed(playerNames("W", static_cast<int>(size)), womenAt[size]);
    }
    return out;
}

// One seed per question count, with the attempts it needs (counted by a
// separate search); from 19 questions on, seeds needing about a thousand.
struct CountSeed {
    int questions;
    std::uint32_t seed;
    long attempts;
};

void PrintTo(const CountSeed& c, std::ostream* os) {
    *os << c.questions << " questions from seed " << c.seed << " (" << c.attempts << " attempts)";
}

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
    ::testing::Values(CountSeed{3, 32503, 2}, CountSeed{4, 21492, 1}, CountSeed{5, 10481, 1}, CountSeed{6, 65006, 1},
                      CountSeed{7, 53995, 2}, CountSeed{8, 42984, 2}, CountSeed{9, 31973, 10},
                      CountSeed{10, 20962, 9}, CountSeed{11, 9951, 5}, CountSeed{12, 64476, 1},
                      CountSeed{13, 53465, 17}, CountSeed{14, 42454, 164}, CountSeed{15, 31443, 2},
                      CountSeed{16, 20432, 268}, CountSeed{17, 9421, 196}, CountSeed{18, 63946, 1320},
                      CountSeed{19, 52939, 1247}, CountSeed{20, 41936, 850}, CountSeed{21, 30972, 1249}),
    [](const auto& testInfo) { return std::to_string(testInfo.param.questions) + "questions"; });

// The three slowest of all 65,536 seeds at 21 questions, with the attempts
// each needs (counted by a separate search over every seed).
struct SlowSeed {
    std::uint32_t seed;
    long attempts;
};

void PrintTo(const SlowSeed& s, std::ostream* os) { *os << "seed " << s.seed << " (" << s.attempts << " attempts)"; }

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
                         ::testing::Values(SlowSeed{4909, 559744}, SlowSeed{14578, 559488}, SlowSeed{37559, 559232}),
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
class MovingClock : public ScriptedPlatform {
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
        probe.platform = &probeClock;
        seedRandom(probe, static_cast<double>(secondsSinceMidnight(probe)));
        Game seeded = gameFor(3, 4, 6);
        const DrawResult want = referenceDraw(probe.randomState, 6, 27, seeded.menNames, seeded.womenNames);

        MovingClock clock(cs);
        seeded.console.platform = &clock;
        drawQuestions(seeded);
        EXPECT_EQ(seeded.drawnQuestions, want.drawn) << cs;
        EXPECT_EQ(seeded.menNames, want.men) << cs;
        EXPECT_EQ(seeded.womenNames, want.women) << cs;
        EXPECT_EQ(tossCoin(seeded), want.toss) << cs;

        MovingClock sameStart(cs);
        Game again = gameFor(3, 4, 6);
        again.console.platform = &sameStart;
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
