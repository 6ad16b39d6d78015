// A plain, slow reference for the question draw, written straight from the
// procedure: redraw every slot until all differ, with one men's and one
// women's exchange per pair of slots in every attempt; and the seeds the
// draw's checks use, with the attempts each needs (counted by a separate
// search). Shared by the native tests and the page build's check.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "game/game.h"

struct DrawResult {
    std::vector<int> drawn;
    std::vector<Text> men, women;
    std::uint32_t stateAfter = 0;
    int toss = 0;
    long attempts = 0;
};

// The whole part of a number that is never negative (truncation is then
// rounding down), without a call to the maths library.
inline std::size_t whole(double x) { return static_cast<std::size_t>(x); }

// Puts names[at[i]] at slot i.
inline std::vector<Text> placed(const std::vector<Text>& names, const std::vector<std::size_t>& at) {
    std::vector<Text> out;
    for (std::size_t i : at) out.push_back(names[i]);
    return out;
}

inline std::vector<std::size_t> firstPositions(std::size_t count) {
    std::vector<std::size_t> at(count);
    for (std::size_t i = 0; i < count; ++i) at[i] = i;
    return at;
}

// Exchanges the positions the names stand at, and puts the names there at
// the end: the same as exchanging the names, without copying texts.
inline DrawResult referenceDraw(std::uint32_t state, int n, int bankSize, const std::vector<Text>& men,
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

inline std::vector<Text> playerNames(const char* prefix, int count) {
    std::vector<Text> list;
    for (int i = 0; i < count; ++i) {
        Text name = prefix;
        name += std::to_string(i + 1);
        list.push_back(name);
    }
    return list;
}

inline Game gameFor(int men, int women, int n) {
    Game game;
    game.bankSize = 27;
    game.settings = GameSettings{men, women, n};
    game.menNames = playerNames("M", men);
    game.womenNames = playerNames("W", women);
    game.drawnQuestions.assign(n + 1, 0);
    return game;
}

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

inline EveryTeamResult referenceDrawEveryTeam(std::uint32_t state, int n, int bankSize) {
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

inline void PrintTo(const CountSeed& c, std::ostream* os) {
    *os << c.questions << " questions from seed " << c.seed << " (" << c.attempts << " attempts)";
}

inline const CountSeed kCountSeeds[] = {
    {3, 32503, 2},     {4, 21492, 1},     {5, 10481, 1},     {6, 65006, 1},     {7, 53995, 2},
    {8, 42984, 2},     {9, 31973, 10},    {10, 20962, 9},    {11, 9951, 5},     {12, 64476, 1},
    {13, 53465, 17},   {14, 42454, 164},  {15, 31443, 2},    {16, 20432, 268},  {17, 9421, 196},
    {18, 63946, 1320}, {19, 52939, 1247}, {20, 41936, 850},  {21, 30972, 1249},
};

// The three slowest of all 65,536 seeds at 21 questions, with the attempts
// each needs (counted by a separate search over every seed).
struct SlowSeed {
    std::uint32_t seed;
    long attempts;
};

inline void PrintTo(const SlowSeed& s, std::ostream* os) { *os << "seed " << s.seed << " (" << s.attempts << " attempts)"; }

inline const SlowSeed kSlowestSeeds[] = {{4909, 559744}, {14578, 559488}, {37559, 559232}};
