#include "window/walk_through.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/scripted_display.h"
#include "play/driver.h"

namespace xvfbtest {

namespace {

struct Step {
    const char* shows;     // a text of the screen that waits for the key
    const char* xKey;      // the key, by its X name
    const char* pcKey;     // the key the game gets; "" past the draw
    std::optional<Stage> stage;  // the stage this screen is
    std::chrono::milliseconds settle;  // first let a one-second pause pass: it would take the key
};

constexpr auto kNone = std::chrono::milliseconds(0);
constexpr auto kPause = std::chrono::milliseconds(1300);

const Step kSteps[] = {
    {"Quanti uomini", "1", "1", Stage::Title, kNone},
    {"Quante donne", "1", "1", {}, kNone},
    {"Risposta: 10", "3", "3", {}, kNone},
    {"Risposta:  3", "Return", "\r", {}, kNone},
    {"INSERIMENTO NOMI UOMINI.", "Return", "\r", Stage::MenNames, kNone},
    {"INSERIMENTO NOMI DONNE.", "Return", "\r", {}, kNone},
    // Past the draw: which group goes first and the questions are random.
    {"ORA FACCIO LE DOMANDE", "space", "", Stage::PauseBeforeQuestions, kPause},
    {"DOMANDE PER ", "space", "", {}, kNone},
    {"Domanda n.  1", "1", "", {}, kNone},
    {"Domanda n.  2", "1", "", {}, kNone},
    {"Domanda n.  3", "1", "", {}, kNone},
    {"ORA FACCIO LE DOMANDE", "space", "", {}, kPause},
    {"DOMANDE PER ", "space", "", {}, kNone},
    {"Domanda n.  1", "1", "", {}, kNone},
    {"Domanda n.  2", "1", "", {}, kNone},
    {"Domanda n.  3", "1", "", {}, kNone},
    {"CLASSIFICA DELLE COPPIE:", "", "", Stage::Results, kNone},
};

// The screens the game's own code shows while it waits for each of `keys`.
std::vector<Grid> screensAtKeys(const std::vector<std::string>& keys) {
    ScriptedDisplay display;
    for (const std::string& key : keys) display.press(key);
    display.recordScreens(true);
    try {
        runGame(display);
    } catch (const ScriptEnded&) {
    }
    return display.screensAtKeys();
}

// The keys of the steps before the draw, up to the screen of `stage` (all
// of them for none).
std::vector<std::string> keysBefore(std::optional<Stage> stage) {
    std::vector<std::string> keys;
    for (const Step& s : kSteps) {
        if (*s.pcKey == '\0' || (stage && s.stage == stage)) break;
        keys.push_back(s.pcKey);
    }
    return keys;
}

const std::vector<Grid>& theGameScreens() {
    static const std::vector<Grid> screens = screensAtKeys(keysBefore(std::nullopt));
    return screens;
}

// A pause that wakes late, on a loaded machine, takes the key sent after it
// and drops it; the screen then waits for another. The key goes again while
// the screen still shows the same text a few seconds on (a game that took
// the key moves on at once).
void keyUntilTheScreenMovesOn(const Game& game, const Step& step) {
    for (int sent = 1;; ++sent) {
        const bool movedOn = game.waitFor([&](const Capture& c) {
            const std::optional<Grid> shown = readGrid(c, pictureArea(c.width, c.height));
            return shown && !gridContains(*shown, step.shows);
        }, std::chrono::milliseconds(3000));
        if (movedOn) return;
        ASSERT_LT(sent, 3) << "the screen known by \"" << step.shows << "\" took no key";
        game.key(step.xKey);
    }
}

}  // namespace

Grid gameScreen(Stage stage) {
    std::size_t drawn = 0;
    for (const Step& step : kSteps) {
        if (*step.pcKey == '\0') break;
        if (step.stage == stage) return theGameScreens().at(drawn);
        ++drawn;
    }
    ADD_FAILURE() << "no screen of the game's own before the draw for this stage";
    return Grid{};
}

::testing::AssertionResult showsPictureOf(const Game& game, const Grid& grid, int width, int height,
                                          const Area& area) {
    Picture picture;
    renderPicture(grid, picture);
    Mismatch last;
    int shownWidth = 0, shownHeight = 0;
    const bool shown = game.waitFor([&](const Capture& c) {
        shownWidth = c.width;
        shownHeight = c.height;
        if (c.width != width || c.height != height) return false;
        last = compareWithPicture(c, picture, area);
        return last.inside == 0 && last.outside == 0;
    });
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << shownWidth << " x " << shownHeight << " (wanted " << width
                                         << " x " << height << "), " << last.inside
                                         << " pixels differ inside the picture, " << last.outside
                                         << " outside, first at " << last.firstX << ", " << last.firstY;
}

Grid gameScreenAfter(Stage stage, const std::string& key) {
    std::vector<std::string> keys = keysBefore(stage);
    const std::size_t after = keys.size() + 1;
    keys.push_back(key);
    keys.push_back(" ");  // the screen after `key` is the one this key finds
    const std::vector<Grid> screens = screensAtKeys(keys);
    if (screens.size() <= after) {
        ADD_FAILURE() << "the scripted game stopped before the key";
        return Grid{};
    }
    return screens[after];
}

bool showsScreen(const Grid& shown, const Grid& expected) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = expected.at(row, column);
            const Cell& got = shown.at(row, column);
            const int code = codeReadBack(want.code);
            if (got.code != code || (code != 32 && got.colour != want.colour)) return false;
        }
    }
    return true;
}

void walkTo(const Game& game, Stage stage, const Look& look) {
    const std::vector<Grid>& screens = theGameScreens();
    std::size_t drawn = 0;  // the next of the game's own screens
    for (const Step& step : kSteps) {
        const bool exact = *step.pcKey != '\0';
        ASSERT_TRUE(!exact || drawn < screens.size()) << "the scripted game stopped before " << step.shows;
        std::optional<Grid> last;
        const bool shown = game.waitFor(
            [&](const Capture& c) {
                last = readGrid(c, pictureArea(c.width, c.height));
                if (!last) return false;
                return exact ? showsScreen(*last, screens[drawn]) : gridContains(*last, step.shows);
            },
            step.stage == Stage::Results ? std::chrono::milliseconds(15000) : std::chrono::milliseconds(10000));
        ASSERT_TRUE(shown) << "the screen " << (exact ? "the game draws" : "known by") << " \"" << step.shows
                           << "\" did not come";
        if (exact) ++drawn;
        if (look) look(*last, step.shows);
        if (step.stage == stage) return;
        std::this_thread::sleep_for(step.settle);
        game.key(step.xKey);
        if (step.settle != kNone) {
            ASSERT_NO_FATAL_FAILURE(keyUntilTheScreenMovesOn(game, step));
        }
    }
}

}  // namespace xvfbtest
