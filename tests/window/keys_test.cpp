// Keys as the built program receives them in the window, sent as real X key
// events, probed through name entry: every key but Enter and Backspace is
// added to the ten-column field as its codes (letters upper-cased, code 0
// drawn blank), so the field read back from the window shows what the game
// got. Also Backspace, Enter, and a lone ESC seen at once.
#include <gtest/gtest.h>

#include "window/walk_through.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

// Where the name field is: its last column is the one cell that a letter
// typed on the game's own name screen changes (the field is right-aligned).
struct FieldPlace {
    int row = 0, first = 0;
};

FieldPlace findField() {
    const Grid before = xvfbtest::gameScreen(xvfbtest::Stage::MenNames);
    const Grid after = xvfbtest::gameScreenAfter(xvfbtest::Stage::MenNames, "a");
    FieldPlace place;
    int changed = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (!(before.at(row, column) == after.at(row, column))) {
                ++changed;
                place = {row, column - 9};
            }
    EXPECT_EQ(changed, 1) << "a letter should change the field's last cell alone";
    return place;
}

struct Field {
    std::vector<int> codes = std::vector<int>(10, 32);
    void add(const std::vector<int>& more) {
        for (int c : more) codes.push_back(codeReadBack(c >= 'a' && c <= 'z' ? c - 32 : c));
        codes.erase(codes.begin(), codes.end() - 10);
    }
    std::string shown() const { return std::string(codes.begin(), codes.end()); }
};

std::string fieldIn(const Grid& g) {
    static const FieldPlace field = findField();
    return g.rowText(field.row).substr(static_cast<std::size_t>(field.first - 1), 10);
}

std::string readable(const std::string& codes) {
    std::string out;
    for (char ch : codes) {
        const int c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127) {
            out += ch;
        } else {
            out += '<';
            out += std::to_string(c);
            out += '>';
        }
    }
    return out;
}

class WindowNameEntry : public ::testing::Test {
protected:
    std::optional<xvfbtest::Server> server;
    std::optional<xvfbtest::Game> game;

    void SetUp() override {
        server.emplace();
        START_SERVER_OR_SKIP(*server);
        game.emplace(*server);
        ASSERT_TRUE(game->waitForWindow());
        ASSERT_NO_FATAL_FAILURE(xvfbtest::walkTo(*game, xvfbtest::Stage::MenNames));
    }
    bool waitForField(const std::string& wanted, std::string& shown) const {
        return game->waitFor(
            [&](const Capture& c) {
                auto g = readGrid(c, pictureArea(c.width, c.height));
                if (!g) return false;
                shown = fieldIn(*g);
                return shown == wanted;
            },
            3000ms);
    }
};

struct KeyCase {
    const char* key;         // an X key name, or the characters typed
    bool typed;              // sent as text rather than as a key
    std::vector<int> codes;  // what the game receives (nothing: dropped)
};

// Scan codes from the PC keyboard's chart (scan code set 1).
const std::vector<KeyCase> kKeys = {
    {"Up", false, {0, 72}},        {"ctrl+Up", false, {0, 141}},   {"alt+Up", false, {0, 152}},
    {"Page_Down", false, {0, 81}}, {"Delete", false, {0, 83}},     {"KP_Home", false, {0, 71}},
    {"F1", false, {0, 59}},        {"shift+F1", false, {0, 84}},   {"ctrl+F12", false, {0, 138}},
    {"alt+F10", false, {0, 113}},  {"shift+F11", false, {0, 135}},
    {"alt+x", false, {0, 45}},     {"alt+q", false, {0, 16}},      {"alt+1", false, {0, 120}},
    {"ctrl+a", false, {1}},        {"ctrl+q", false, {17}},        {"ctrl+z", false, {26}},
    {"ctrl+shift+b", false, {2}},  {"a", false, {'A'}},            {"shift+w", false, {'W'}},
    {"Escape", false, {27}},
    {"è", true, {138}},  {"é", true, {130}},  {"à", true, {133}},  {"ò", true, {149}},  {"ù", true, {151}},
    {"ì", true, {141}},  {"ç", true, {135}},  {"£", true, {156}},  {"§", true, {21}},   {"°", true, {248}},
    // Not in the PC set, and glyphs of control codes typed as text: nothing.
    {"€", true, {}},     {"←", true, {}},     {"♪", true, {}},     {"◘", true, {}},     {"7", false, {'7'}},
    {"♥", true, {3}},    {"☺", true, {1}},
};

TEST_F(WindowNameEntry, EachKeyArrivesAsItsCodes) {
    Field field;
    std::string shown;
    for (const KeyCase& k : kKeys) {
        if (k.typed)
            game->type(k.key);
        else
            game->key(k.key);
        if (k.codes.empty()) {
            std::this_thread::sleep_for(200ms);  // nothing to see; the next key shows it was dropped
            EXPECT_TRUE(waitForField(field.shown(), shown)) << k.key << ": field shows [" << readable(shown) << "]";
            continue;
        }
        field.add(k.codes);
        if (!waitForField(field.shown(), shown)) {
            ADD_FAILURE() << k.key << ": field shows [" << readable(shown) << "], expected ["
                          << readable(field.shown()) << "]";
            return;
        }
    }
}

// A lone ESC needs no key behind it to be seen: a window has no escape
// sequences to wait for.
TEST_F(WindowNameEntry, BackspaceDeletesEnterAcceptsAndALoneEscapeIsSeenAlone) {
    std::string shown;
    const std::pair<const char*, const char*> steps[] = {
        {"a", "         A"}, {"b", "        AB"}, {"BackSpace", "         A"},
    };
    for (auto [key, wanted] : steps) {
        game->key(key);
        EXPECT_TRUE(waitForField(wanted, shown)) << key << ": field shows [" << readable(shown) << "]";
    }
    game->key("Escape");
    EXPECT_TRUE(waitForField("        A" + std::string(1, static_cast<char>(codeReadBack(27))), shown))
        << readable(shown);
    game->key("Return");
    EXPECT_TRUE(game->waitForText("INSERIMENTO NOMI DONNE."));
}

}  // namespace
