// Name entry: the group's name screen, one row per player below its header.
//
// Invariants: after every key the field holds exactly ten codes, the text
// typed so far right-aligned behind blanks, so the oldest codes fall off the
// left once more than ten were typed. Every key but Enter and Backspace is
// added as its codes, upper-cased from a to z only, and printed as the
// console prints it (a typed control code acts on the screen). The colour is
// the group's, set with the header, and never changed while a name is typed;
// nothing is written outside the player's own row, except what typed
// control codes do.
#include "players/players.h"

#include "console/keys.h"
#include "game/colours.h"
#include "game/waiting.h"

namespace {

constexpr int kHeaderRow = 1;
constexpr int kHeaderColumn = 17;
constexpr int kPromptColumn = 15;
constexpr int kFieldWidth = 10;
constexpr int kFieldColumn = 27;

int playerRow(int slot) { return 2 * slot + 3; }

void showInField(Console& con, int row, const Text& text) {
    moveCursor(con, row, kFieldColumn);
    printText(con, text);
    endLine(con);
}

// Names only need to differ within a group: the two groups are listed apart
// on every screen.
bool takenEarlier(const std::vector<Text>& groupNames, int slot, const Text& name) {
    for (int i = 0; i < slot; ++i)
        if (groupNames[i] == name) return true;
    return false;
}

}  // namespace

void enterNames(Game& game, Group group) {
    Console& con = game.console;
    clearScreen(con);
    setColour(con, kNameScreenTitleColour);
    moveCursor(con, kHeaderRow, kHeaderColumn);
    printText(con, "AMORICOMPATIBILIMETRO: ");
    setColour(con, group == Group::Men ? kMenColour : kWomenColour);
    printText(con, group == Group::Men ? "INSERIMENTO NOMI UOMINI." : "INSERIMENTO NOMI DONNE. ");
    endLine(con);
    for (int slot = 0; slot < groupCount(game, group); ++slot) names(game, group)[slot] = enterName(game, group, slot);
}

Text defaultName(Group group, int slot) {
    return (group == Group::Men ? Text("UOMO n.") : Text("DONNA n.")) + numberText(slot + 1);
}

Text enterName(Game& game, Group group, int slot) {
    Console& con = game.console;
    const int row = playerRow(slot);

    moveCursor(con, row, 1);
    printText(con, blanks(kColumns));
    endLine(con);
    Text field;
    moveCursor(con, row, kPromptColumn);
    printText(con, "Nome n.");
    printNumber(con, slot + 1);
    printText(con, ": ");
    endLine(con);
    const Turn turn{.asked = Asked::Name, .side = sideOf(group), .seat = slot};
    tellTurn(con, turn);

    for (;;) {
        const Text key = waitKey(con);
        if (key == kEnterKey) {
            Text name = trimRight(trimLeft(field));
            if (name.empty()) name = defaultName(group, slot);
            if (takenEarlier(names(game, group), slot, name)) {
                field.clear();
                showInField(con, row, "Rifai!        ");
                tellTurn(con, turn);
                continue;
            }
            showInField(con, row, leftAligned(name, kFieldWidth));
            return name;
        }
        if (key == kBackspaceKey) {
            if (!field.empty()) field.pop_back();
            field = rightAligned(field, kFieldWidth);
        } else {
            field = rightAligned(field + upperCase(key), kFieldWidth);
        }
        showInField(con, row, field);
    }
}
