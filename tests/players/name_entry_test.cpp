// Name entry: the stored name and the player's row, from the keys typed.
#include "players/players.h"

#include "players_fixture.h"

namespace {

// The player's row: "Nome n." at 15, the number in 23, ": " at 25, the field at 27-36.
std::string playerRow(int number, const std::string& field) {
    return std::string(14, ' ') + "Nome n. " + std::to_string(number) + " : " + field + std::string(44, ' ');
}

struct NameCase {
    const char* what;
    Group group;
    int slot;
    std::vector<std::string> keys;  // Enter last
    std::string name;               // stored
    std::string field;              // columns 27-36 once accepted
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class NameEntry : public PlayersFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, StoresAndShowsTheAcceptedName) {
    const NameCase& c = GetParam();
    pressAll(c.keys);
    EXPECT_EQ(enterName(game, c.group, c.slot), c.name);
    const int row = 2 * c.slot + 3;
    EXPECT_EQ(cells(row), playerRow(c.slot + 1, c.field));
    for (int r = 2; r <= 25; ++r)
        if (r != row) {
            EXPECT_EQ(cells(r), std::string(80, ' ')) << "row " << r;
        }
    EXPECT_FALSE(display.keysLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameEntry,
    ::testing::Values(
        NameCase{"enter at once", Group::Men, 0, {kEnter}, "UOMO n. 1", "UOMO n. 1 "},
        NameCase{"third woman, enter at once", Group::Women, 2, {kEnter}, "DONNA n. 3", "DONNA n. 3"},
        NameCase{"blanks only", Group::Men, 1, joined(keysOf("   "), {kEnter}), "UOMO n. 2", "UOMO n. 2 "},
        NameCase{"lower case", Group::Men, 0, joined(keysOf("mario"), {kEnter}), "MARIO", "MARIO     "},
        NameCase{"inner blank kept, outer dropped", Group::Women, 0, joined(keysOf(" de luca "), {kEnter}), "DE LUCA",
                 "DE LUCA   "},
        NameCase{"twelve letters keep the last ten", Group::Men, 0, joined(keysOf("ABCDEFGHIJKL"), {kEnter}),
                 "CDEFGHIJKL", "CDEFGHIJKL"},
        NameCase{"backspace on an empty field", Group::Men, 0, {kBackspace, "A", kEnter}, "A", "A         "},
        NameCase{"backspace after text", Group::Men, 0, joined(keysOf("MARIA"), {kBackspace, kEnter}), "MARI",
                 "MARI      "},
        NameCase{"backspace to nothing gives the default", Group::Women, 0, {"x", kBackspace, kBackspace, kEnter},
                 "DONNA n. 1", "DONNA n. 1"},
        NameCase{"accented letter stays, only a to z change", Group::Men, 0, joined(keysOf("jos\x82" "a"), {kEnter}),
                 "JOS\x82" "A", "JOS\x82" "A     "},
        NameCase{"extended key adds both codes", Group::Men, 0, {"a", std::string("\0H", 2), "b", kEnter},
                 std::string("A\0HB", 4), std::string("A\0HB      ", 10)},
        NameCase{"esc is just a code", Group::Men, 0, {"A", kEsc, kEnter}, "A\x1b", "A\x1b        "},
        NameCase{"ninth player writes on row 19", Group::Women, 8, joined(keysOf("zoe"), {kEnter}), "ZOE",
                 "ZOE       "}),
    [](const auto& testInfo) { return caseName(testInfo.param.what); });

// The field while typing: right-aligned, the oldest codes dropping off the left.
TEST_F(PlayersFixture, FieldIsRightAlignedWhileTyping) {
    const std::vector<std::string> keys = joined(keysOf("maria"), joined({kBackspace}, keysOf("ABCDEFGH")));
    const std::vector<std::string> fieldAfter = {
        "         M", "        MA", "       MAR", "      MARI", "     MARIA", "      MARI",
        "     MARIA", "    MARIAB", "   MARIABC", "  MARIABCD", " MARIABCDE", "MARIABCDEF", "ARIABCDEFG", "RIABCDEFGH",
    };
    pressAll(joined(keys, {kEnter}));
    EXPECT_EQ(enterName(game, Group::Men, 0), "RIABCDEFGH");
    // Key i+1 is handed over with the field drawn after key i on screen.
    ASSERT_EQ(display.screensAtKeys().size(), keys.size() + 1);
    EXPECT_EQ(cellsAtKey(0, 3), playerRow(1, std::string(10, ' ')));
    for (std::size_t i = 0; i < fieldAfter.size(); ++i) EXPECT_EQ(cellsAtKey(i + 1, 3, 27, 36), fieldAfter[i]) << i;
}

struct DuplicateCase {
    const char* what;
    Group group;
    std::vector<std::string> earlier;  // names already stored in the group, slots 0..
    std::vector<std::string> other;    // names stored in the other group
    std::vector<std::string> keys;
    bool refused;  // the first attempt gets "Rifai!"
    std::string name;
};
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.what; }

class DuplicateCheck : public PlayersFixture, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateCheck, RefusesOnlyANameOfAnEarlierPlayerOfTheGroup) {
    const DuplicateCase& c = GetParam();
    const Group other = c.group == Group::Men ? Group::Women : Group::Men;
    for (std::size_t i = 0; i < c.earlier.size(); ++i) names(game, c.group)[i] = c.earlier[i];
    for (std::size_t i = 0; i < c.other.size(); ++i) names(game, other)[i] = c.other[i];
    const int slot = static_cast<int>(c.earlier.size());
    const int row = 2 * slot + 3;
    std::vector<std::string> keys = c.keys;
    if (c.refused) keys = joined(keys, joined(keysOf("NUOVO"), {kEnter}));
    pressAll(keys);

    EXPECT_EQ(enterName(game, c.group, slot), c.refused ? "NUOVO" : c.name);
    if (c.refused) {
        const std::size_t retry = c.keys.size();  // first key of the second attempt
        EXPECT_EQ(cellsAtKey(retry, row), playerRow(slot + 1, "Rifai!    "));
        // The first key of the new attempt covers "Rifai!" but not its blanks.
        EXPECT_EQ(cellsAtKey(retry + 1, row, 27, 40), "         N    ");
        EXPECT_EQ(cells(row), playerRow(slot + 1, "NUOVO     "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateCheck,
    ::testing::Values(
        DuplicateCase{"same name as first man", Group::Men, {"MARIO"}, {}, joined(keysOf("mario"), {kEnter}), true, ""},
        DuplicateCase{"same as a woman two slots up", Group::Women, {"ANNA", "EVA"}, {}, joined(keysOf("anna"), {kEnter}),
                      true, ""},
        DuplicateCase{"accent makes it different", Group::Men, {"JOS\x82"}, {}, joined(keysOf("jose"), {kEnter}), false,
                      "JOSE"},
        DuplicateCase{"typed default has upper-case N", Group::Men, {"UOMO n. 1"}, {}, joined(keysOf("uomo n. 1"), {kEnter}),
                      false, "UOMO N. 1"},
        DuplicateCase{"a woman may share a man's name", Group::Women, {}, {"MARIO", "LUCA"},
                      joined(keysOf("mario"), {kEnter}), false, "MARIO"}),
    [](const auto& testInfo) { return caseName(testInfo.param.what); });

// A group's name screen: cleared, the header on row 1 ("AMORICOMPATIBILIMETRO: "
// in dark grey from column 17, the group's text in its colour from column
// 40), then one name per player in slot order, all typed in the group's colour.
struct NameScreenCase {
    const char* what;
    Group group;
    std::string headerText;  // columns 40 to 63
    int colour;
    std::vector<std::string> keys;
    std::vector<std::string> names;
};
void PrintTo(const NameScreenCase& c, std::ostream* os) { *os << c.what; }

class NameScreen : public PlayersFixture, public ::testing::WithParamInterface<NameScreenCase> {
public:
    NameScreen() : PlayersFixture(GameSettings{2, 3, 3}) {}
};

TEST_P(NameScreen, ShowsTheGroupsHeaderAndTakesEveryNameInSlotOrder) {
    const NameScreenCase& c = GetParam();
    game.console.grid.at(20, 5) = Cell{'Z', 7};  // left from the screen before
    pressAll(c.keys);
    enterNames(game, c.group);

    EXPECT_EQ(names(game, c.group), c.names);
    EXPECT_EQ(cells(1), std::string(16, ' ') + "AMORICOMPATIBILIMETRO: " + c.headerText + std::string(17, ' '));
    for (int col = 17; col <= 39; ++col) EXPECT_EQ(game.console.grid.at(1, col).colour, 8) << col;
    for (int col = 40; col <= 63; ++col) EXPECT_EQ(game.console.grid.at(1, col).colour, c.colour) << col;
    for (std::size_t slot = 0; slot < c.names.size(); ++slot) {
        const int row = 2 * static_cast<int>(slot) + 3;
        EXPECT_EQ(cells(row), playerRow(static_cast<int>(slot) + 1, (c.names[slot] + "          ").substr(0, 10)));
        EXPECT_EQ(game.console.grid.at(row, 15).colour, c.colour) << row;
    }
    EXPECT_EQ(cells(20), std::string(80, ' '));
    EXPECT_EQ(game.console.colour, c.colour);
    EXPECT_FALSE(display.keysLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, NameScreen,
    ::testing::Values(NameScreenCase{"men", Group::Men, "INSERIMENTO NOMI UOMINI.", 3,
                                     joined(keysOf("anna"), {kEnter, kEnter}), {"ANNA", "UOMO n. 2"}},
                      NameScreenCase{"women", Group::Women, "INSERIMENTO NOMI DONNE. ", 5,
                                     joined({kEnter}, joined(keysOf("eva"), {kEnter, kEnter})),
                                     {"DONNA n. 1", "EVA", "DONNA n. 3"}}),
    [](const auto& testInfo) { return caseName(testInfo.param.what); });

// Typed control codes act when the field is printed.
TEST_F(PlayersFixture, TypedControlCodesActWhenPrinted) {
    // Something on rows 1 and 25 first: code 12 blanks rows 1 to 24 only.
    moveCursor(game.console, 1, 17);
    printText(game.console, "AMORICOMPATIBILIMETRO: ");
    game.console.grid.at(25, 1).code = 'X';
    pressAll({"\x0c", kEnter});
    EXPECT_EQ(enterName(game, Group::Men, 0), "\x0c");
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(cellsAtKey(1, r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(cellsAtKey(1, 25, 1, 1), "X");
}

TEST_F(PlayersFixture, TypedBellBeepsAtEveryPrintOfTheField) {
    pressAll({"\x07", "A", kEnter});
    EXPECT_EQ(enterName(game, Group::Men, 0), "\x07" "A");
    // Printed after each of the two keys and once more when accepted.
    EXPECT_EQ(display.beeps(), 3);
    EXPECT_EQ(cells(3, 27, 36), "A         ");  // the bell takes no column
}

}  // namespace
