// The three rankings: fixed-width display lines built once, then sorted
// largest value first by an exchange sort. The couples' ranking lives in the
// couple lines and scores; each player ranking puts its lines in place of the
// group's names and its values in the first slots of the couple scores, which
// are free again once the ranking before it is sorted.
#include "results/results.h"

namespace {

const Text kHeart = " \x03 ";
const Text kPercent = " %";

void rankPlayers(Game& game, Group group) {
    const int count = groupCount(game, group);
    std::vector<Text>& lines = names(game, group);
    for (int i = 0; i < count; ++i) {
        const int value = likedPercent(game, group, i);
        lines[i] = playerLine(lines[i], value);
        game.coupleScores[i] = value;
    }
    sortRanking({std::span(lines).first(count), std::span(game.coupleScores).first(count)});
}

}  // namespace

Text coupleLine(const Text& man, const Text& woman, int value) {
    return rightAligned(man, 10) + kHeart + leftAligned(woman, 10) + blanks(12) + rightAligned(numberText(value), 3) +
           kPercent;
}

// The value field is cut from ten blanks and the number's text, eight wide.
Text playerLine(const Text& name, int value) {
    return leftAligned(name, 10) + rightPart(blanks(10) + numberText(value), 8) + kPercent;
}

void sortRanking(Ranking ranking) {
    const std::size_t n = ranking.values.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (ranking.values[i] < ranking.values[j]) {
                std::swap(ranking.values[i], ranking.values[j]);
                std::swap(ranking.texts[i], ranking.texts[j]);
            }
}

// Couples first, while the names are still names: entry k is man k div W
// with woman k mod W until the sort.
void buildRankings(Game& game) {
    const int men = game.settings.menCount;
    const int women = game.settings.womenCount;
    for (int m = 0; m < men; ++m)
        for (int w = 0; w < women; ++w) {
            const int k = m * women + w;
            game.coupleScores[k] = couplePercent(game, m, w);
            game.coupleLines[k] = coupleLine(game.menNames[m], game.womenNames[w], game.coupleScores[k]);
        }
    sortRanking({std::span(game.coupleLines).first(men * women), std::span(game.coupleScores).first(men * women)});
    rankPlayers(game, Group::Men);
    rankPlayers(game, Group::Women);
}
