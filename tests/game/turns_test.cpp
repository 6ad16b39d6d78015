// The turns a whole game tells its display: what each wait asks and of whom,
// in order, checked against what the screen shows when the turn's key comes
// (the side in the opening's text, the name in the announcement, the options
// on rows 12 to 20) and against the results the show scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/driver.h"
#include "support/scripted_display.h"

namespace {

const std::string kEsc = "\x1b";

// The screen's row r, columns first..last.
std::string cells(const Grid& grid, int r, int first, int last) {
    return grid.rowText(r).substr(first - 1, last - first + 1);
}
std::string trimmed(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
}

struct Expected {
    Asked asked;
    int side;  // 0 men, 1 women; 2 the side questioned first, 3 the other one; -1 nobody
    int seat;
};

TEST(Turns, AWholeGameTellsEveryWaitInOrder) {
    ScriptedDisplay display;
    display.pressEach("12");    // one man, two women
    display.pressEach("3\r");   // field "03": three questions
    display.pressEach("A\r");   // the man
    display.pressEach("B\r");   // the first woman
    display.pressEach("B\rC\r");  // the second: refused, then C
    // Both sides: the opening's key, then for each player the announcement's
    // key and answers; "1" always picks the option shown first.
    for (int i = 0; i < 2 + 3 * 4; ++i) display.press("1");
    display.pressDuringPause(kEsc, 600);  // deep in the results show
    runGame(display);

    const int first = [&] {
        for (const auto& t : display.told())
            if (t.turn.asked == Asked::AnyKey) {
                const Grid& g = display.screensAtKeys()[t.keysBefore];
                return cells(g, 12, 24, 56) == "ORA FACCIO LE DOMANDE AGLI UOMINI" ? 0 : 1;
            }
        return -1;
    }();
    ASSERT_NE(first, -1) << "no opening told";

    std::vector<Expected> table = {
        {Asked::Count, 0, -1}, {Asked::Count, 1, -1}, {Asked::Number, -1, -1},
        {Asked::Name, 0, 0},   {Asked::Name, 1, 0},   {Asked::Name, 1, 1}, {Asked::Name, 1, 1},
    };
    for (int which = 2; which <= 3; ++which) {
        const int side = which == 2 ? first : 1 - first;
        const int players = side == 0 ? 1 : 2;
        table.push_back({Asked::AnyKey, side, 0});
        for (int seat = 0; seat < players; ++seat) {
            table.push_back({Asked::AnyKey, side, seat});
            for (int q = 0; q < 3; ++q) table.push_back({Asked::Option, side, seat});
        }
    }
    table.push_back({Asked::Nothing, -1, -1});
    table.push_back({Asked::Results, 0, 0});
    table.push_back({Asked::Results, 1, 0});
    table.push_back({Asked::Results, 1, 1});
    table.push_back({Asked::End, -1, -1});

    const auto& told = display.told();
    ASSERT_EQ(told.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Turn& turn = told[i].turn;
        SCOPED_TRACE("turn " + std::to_string(i));
        EXPECT_EQ(turn.asked, table[i].asked);
        EXPECT_EQ(turn.side, table[i].side);
        EXPECT_EQ(turn.seat, table[i].seat);
    }

    // What each turn says, against the screen its key came on.
    std::vector<std::string> announced;
    int question = 0;
    for (const auto& t : told) {
        const Turn& turn = t.turn;
        if (turn.asked == Asked::End || turn.asked == Asked::Results || turn.asked == Asked::Nothing) continue;
        ASSERT_LT(t.keysBefore, display.screensAtKeys().size());
        const Grid& g = display.screensAtKeys()[t.keysBefore];
        switch (turn.asked) {
            case Asked::Number:
                EXPECT_EQ(turn.least, 3);
                EXPECT_EQ(turn.most, 21);
                EXPECT_EQ(turn.preset, 10);
                break;
            case Asked::AnyKey:
                if (trimmed(g.rowText(12)).rfind("DOMANDE PER ", 0) == 0) {
                    EXPECT_EQ(trimmed(g.rowText(12)), "DOMANDE PER " + turn.name);
                    announced.push_back(turn.name);
                }
                break;
            case Asked::Option: {
                EXPECT_EQ(turn.number, question % 3 + 1);
                EXPECT_EQ(turn.of, 3);
                EXPECT_EQ(cells(g, 3, 42, 51), (turn.name + std::string(10, ' ')).substr(0, 10));
                EXPECT_EQ(trimmed(g.rowText(8)), turn.question);
                ASSERT_EQ(turn.options.size(), 5u);
                for (int p = 0; p < 5; ++p) {
                    const std::string row = trimmed(cells(g, 12 + 2 * p, 24, 80));
                    EXPECT_EQ(row, turn.options[p]) << "option " << p + 1;
                }
                ++question;
                break;
            }
            default:
                break;
        }
    }
    EXPECT_EQ(question, 9);
    ASSERT_EQ(announced.size(), 3u);

    // Each player's results: every couple the player is in, then the
    // player's own line, as the show printed them.
    const std::string heart = " \x03 ";
    for (const auto& t : told) {
        const Turn& turn = t.turn;
        if (turn.asked != Asked::Results) continue;
        const std::size_t couples = turn.side == 0 ? 2 : 1;
        ASSERT_EQ(turn.lines.size(), couples + 1) << turn.name;
        for (std::size_t k = 0; k < couples; ++k) {
            const std::string& line = turn.lines[k];
            ASSERT_EQ(line.size(), 40u);
            const std::string field = turn.side == 0 ? trimmed(line.substr(0, 10)) : trimmed(line.substr(13, 10));
            EXPECT_EQ(field, turn.name);
            EXPECT_EQ(line.substr(10, 3), heart);
        }
        EXPECT_EQ(trimmed(turn.lines.back().substr(0, 10)), turn.name);
        EXPECT_TRUE(turn.name == "A" || turn.name == "B" || turn.name == "C") << turn.name;
    }
}

}  // namespace
