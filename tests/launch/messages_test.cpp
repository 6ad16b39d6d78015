// The table of texts and every display's complaints, the party's too,
// walked whole (every row has its Italian twin, with the same holes, and no
// line wider than 79 columns), the language read from the environment in
// POSIX order with LANGUAGE first as gettext reads it, and real messages put
// into Italian.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launch/messages.h"
#include "party/party_complaints.h"
#include "terminal/terminal_complaints.h"
#include "wincon/wincon_complaints.h"
#include "wingdi/wingdi_complaints.h"
#include "window/window_complaints.h"

namespace {

// Counts the places where a part is filled in, by finding each "{}" from left to right. A text
// with none gives npos at the first find and so 0. The tests compare this count between languages
// and use it to know how many parts a row needs.
std::size_t holes(std::string_view text) {
    std::size_t count = 0;
    // The search resumes two characters on, past the whole "{}", so "{} x {}" is found at 0 and at
    // 5 and counts 2. Resuming at the same position would find the same hole forever.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

// Columns on a terminal: one per character, so UTF-8 continuation bytes
// take none.
std::size_t widestLine(std::string_view text) {
    // width belongs to the line being read and widest is the largest seen so far, so a last line
    // without a line end is measured like the others.
    std::size_t widest = 0, width = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            width = 0;
        } else if ((c & 0xC0) != 0x80) {
            // Raised before the comparison, so the current character is included. The word "è" is
            // two bytes, 0xC3 and 0xA8: the first adds a column, the second is 0x80 under the mask
            // and adds none.
            widest = std::max(widest, ++width);
        }
    }
    return widest;
}

// The program's own rows, then each display's complaints.
std::vector<const Message*> everyRow() {
    // Rows are kept by address, not copied, so the tables must outlive this vector.
    std::vector<const Message*> rows;
    // Bound by reference on purpose: with a copy, the stored address would be that of a loop
    // variable that is gone at the next turn.
    for (const Message& message : messageTable()) rows.push_back(&message);
    // These lists already hold pointers to their rows. A further list of complaints has to get a
    // loop here, or the checks of twins, holes and width pass without looking at it.
    for (const Message* message : kTerminalComplaints) rows.push_back(message);
    for (const Message* message : kWindowComplaints) rows.push_back(message);
    for (const Message* message : kWinconComplaints) rows.push_back(message);
    for (const Message* message : kWingdiComplaints) rows.push_back(message);
    for (const Message* message : kPartyComplaints) rows.push_back(message);
    return rows;
}

TEST(MessageTable, EveryRowHasItsTwinWithTheSameHolesWithin79Columns) {
    for (const Message* row : everyRow()) {
        const Message& message = *row;
        SCOPED_TRACE(std::string(message.english));
        EXPECT_FALSE(message.english.empty());
        EXPECT_FALSE(message.italian.empty());
        // Catches a row whose English was copied into the Italian place and never translated.
        EXPECT_NE(message.english, message.italian);
        // Only the number of holes is compared. Parts go in from left to right in both languages,
        // so an Italian sentence must also name them in the English order.
        EXPECT_EQ(holes(message.english), holes(message.italian));
        // The width is that of the row before filling, where a hole counts as its two characters.
        // A long part can carry the finished message past 79: the DISPLAY :9 complaint tested
        // below comes to 81 columns in English.
        EXPECT_LE(widestLine(message.english), 79u);
        EXPECT_LE(widestLine(message.italian), 79u);
        // widestLine counts a tab as one column while a terminal jumps to its next tab stop, so a
        // tab would make the measured width wrong.
        EXPECT_EQ(message.english.find('\t'), std::string_view::npos);
        EXPECT_EQ(message.italian.find('\t'), std::string_view::npos);
    }
}

// Each row, filled, is found again as itself: no earlier row swallows it.
TEST(MessageTable, EveryRowFilledTranslatesToItsOwnTwin) {
    // Walks the program's own table only; the displays' complaints are tested further down, from
    // the row and its parts instead of from finished text.
    for (const Message& message : messageTable()) {
        std::vector<std::string> parts;
        // The parts are numbered, "part0", "part1" and so on, so that two parts swapped or lost on
        // the way to Italian change the result and fail.
        for (std::size_t i = 0; i < holes(message.english); ++i) parts.push_back("part" + std::to_string(i));
        const std::string english = wordIn(message, Language::English, parts);
        // translated gets only the finished English text, so it must find the row and recover the
        // parts from it. The expected side is built straight from the row, which makes a match
        // with any other row show up as a different sentence.
        EXPECT_EQ(translated(english, Language::Italian), wordIn(message, Language::Italian, parts)) << english;
        EXPECT_EQ(translated(english, Language::English), english);
    }
}

TEST(MessageLanguage, FirstSetVariableOfLcAllLcMessagesLangDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language wanted;
    };
    // nullptr stands for an unset variable. In the row with LC_MESSAGES "C" and LANG "it_IT.UTF-8"
    // the answer is English: "C" is a set value and decides, and the search does not go on to LANG
    // for a language it likes better.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "it_IT.UTF-8", Language::Italian},
        {nullptr, nullptr, "it", Language::Italian},
        {nullptr, nullptr, "C.UTF-8", Language::English},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, "it_CH.UTF-8", "en_GB.UTF-8", Language::Italian},
        {nullptr, "C", "it_IT.UTF-8", Language::English},
        {"it_IT.UTF-8", "en_US.UTF-8", "C", Language::Italian},
        {"C", "it_IT.UTF-8", "it_IT.UTF-8", Language::English},
        // An empty variable counts as unset.
        {"", "", "it_IT.UTF-8", Language::Italian},
        {"", "it_IT", "C", Language::Italian},
        {nullptr, "", "", Language::English},
        // Only a locale whose name starts with the language counts.
        {nullptr, nullptr, "fr_IT.UTF-8", Language::English},
    };
    for (const Case& c : cases) {
        // The failure text writes "(unset)" for nullptr, which keeps it apart from an empty value,
        // since both occur in the table.
        EXPECT_EQ(languageOf(c.lcAll, c.lcMessages, c.lang), c.wanted)
            << (c.lcAll ? c.lcAll : "(unset)") << " / " << (c.lcMessages ? c.lcMessages : "(unset)") << " / "
            << (c.lang ? c.lang : "(unset)");
    }
}

// LANGUAGE first, as gettext reads it, unless the locale of messages is C.
TEST(MessageLanguage, LanguageListFirstUnlessTheLocaleIsC) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language wanted;
    };
    // With "fr:en_GB:it", "fr" is passed over and "en_GB" decides, though "it" follows and LANG is
    // Italian. Empty entries, as in "::it", are skipped. The last row shows that beginning with
    // the letters "it" is not enough: "ita_IT" is another language's name.
    const Case cases[] = {
        {"en", nullptr, nullptr, "it_IT.UTF-8", Language::English},
        {"it", nullptr, nullptr, "en_US.UTF-8", Language::Italian},
        {"it_IT", nullptr, nullptr, "C.UTF-8", Language::Italian},
        {"it_CH.UTF-8@euro", "de_DE.UTF-8", nullptr, nullptr, Language::Italian},
        // The first entry in one of the two languages decides.
        {"fr:de:it:en", nullptr, nullptr, "en_GB.UTF-8", Language::Italian},
        {"fr:en_GB:it", nullptr, nullptr, "it_IT.UTF-8", Language::English},
        {"::it", nullptr, nullptr, "en_GB.UTF-8", Language::Italian},
        // None of them: the program's own English, not the locale's language.
        {"fr:de", nullptr, nullptr, "it_IT.UTF-8", Language::English},
        // The locale C (or POSIX, or none at all) ignores LANGUAGE.
        {"it", nullptr, nullptr, nullptr, Language::English},
        {"it", nullptr, nullptr, "C", Language::English},
        {"it", nullptr, nullptr, "POSIX", Language::English},
        {"it", "C", "it_IT.UTF-8", "it_IT.UTF-8", Language::English},
        {"it", nullptr, "POSIX", "it_IT.UTF-8", Language::English},
        {"it", "", "", "", Language::English},
        // An empty LANGUAGE is unset: the locale decides.
        {"", nullptr, nullptr, "it_IT.UTF-8", Language::Italian},
        {nullptr, nullptr, nullptr, "it_IT.ISO-8859-1", Language::Italian},
        {nullptr, nullptr, nullptr, "it@euro", Language::Italian},
        {nullptr, nullptr, nullptr, "ita_IT.UTF-8", Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageOf(c.language, c.lcAll, c.lcMessages, c.lang), c.wanted)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)") << " LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

// Sets (or, with nullptr, removes) an environment variable for a test.
void putVariable(const char* name, const char* value) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, so set-but-empty cannot be produced there.
    _putenv_s(name, value ? value : "");
#else
    // setenv needs a real string, so nullptr has to take the other branch. The 1 lets it replace a
    // value that is already there.
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// The system's language (a Windows user's settings) counts only where no
// locale variable names one.
TEST(MessageLanguage, TheSystemsLanguageWhereTheEnvironmentNamesNone) {
    // All four are cleared first, or the settings of the machine running the tests would decide
    // the cases.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* value = std::getenv(names[i]);
        // Kept beside the text because an empty saved string alone could not tell a variable set
        // to nothing from one that was not set.
        had[i] = value != nullptr;
        // Copied before the variable is removed, since the pointer from getenv may not stay valid
        // once the environment changes.
        if (value) saved[i] = value;
        putVariable(names[i], nullptr);
    }
    struct Case {
        const char* system;
        const char* lang;
        Language wanted;
    };
    // The system's "it" loses to LANG "C", because "C" is a named locale even though it names no
    // language. A system language that is neither of the two, such as "fr", gives English.
    const Case cases[] = {
        {"it", nullptr, Language::Italian},  {"en", nullptr, Language::English},
        {"", nullptr, Language::English},    {"fr", nullptr, Language::English},
        {"it", "C", Language::English},      {"en", "it_IT.UTF-8", Language::Italian},
    };
    for (const Case& c : cases) {
        setSystemLanguage(c.system);
        putVariable("LANG", c.lang);
        // EXPECT and not ASSERT: a failed ASSERT would leave the function here and skip the
        // restoring below, so later tests would run with a changed environment.
        EXPECT_EQ(environmentLanguage(), c.wanted) << "system " << c.system << ", LANG " << (c.lang ? c.lang : "(unset)");
    }
    // The system's language outlives each call, so it is emptied again for the tests that follow.
    setSystemLanguage("");
    for (int i = 0; i < 4; ++i) putVariable(names[i], had[i] ? saved[i].c_str() : nullptr);
}

TEST(MessageTranslation, MessagesAsTheProgramMakesThem) {
    struct Case {
        const char* english;
        const char* italian;
    };
    // In the first row the part '--bogus' is carried over unchanged while the words around it are
    // replaced. The "really" row begins like a known complaint but has more text after it, and
    // comes back as it was.
    const Case cases[] = {
        {"unrecognized option '--bogus'", "opzione '--bogus' non riconosciuta"},
        {"option '--f' is ambiguous", "l'opzione '--f' è ambigua"},
        {"--terminal and --window exclude each other", "--terminal e --window si escludono a vicenda"},
        // A message no row knows is printed as it came.
        {"the display went away", "the display went away"},
        {"standard input is not a terminal, really", "standard input is not a terminal, really"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(translated(c.english, Language::Italian), c.italian);
}

// The displays' complaints as they make them, in both languages.
TEST(MessageTranslation, ComplaintsAsTheDisplaysMakeThem) {
    struct Case {
        Complaint complaint;
        const char* english;
        const char* italian;
    };
    // Each complaint carries its row and its parts as strings, so nothing has to be recovered from
    // finished text. The parts "70", "20", "80", "25" fill four holes in turn: 70 x 20 is the size
    // found, 80 x 25 the size needed.
    const Case cases[] = {
        {{&kInputNotTerminal, {}}, "standard input is not a terminal", "lo standard input non è un terminale"},
        {{&kTerminalTooSmall, {"70", "20", "80", "25"}},
         "the terminal is 70 x 20; the game needs at least 80 x 25",
         "il terminale misura 70 x 20; il gioco richiede almeno 80 x 25"},
        {{&kTerminalSizeUnknown, {"0", "0", "80", "25"}},
         "the terminal does not tell its size (it reports 0 x 0; 80 x 25 needed)",
         "il terminale non dice la sua dimensione (riporta 0 x 0; ne servono 80 x 25)"},
        {{&kUnknownTerminalType, {"vt52x"}}, "unknown terminal type \"vt52x\"",
         "tipo di terminale \"vt52x\" sconosciuto"},
        // A library's own words stay as they are, parentheses and all.
        {{&kNoWindowDisplayOn, {"DISPLAY", ":9", "Couldn't open X11 display (maybe)"}},
         "no window display can be opened on DISPLAY :9 (Couldn't open X11 display (maybe))",
         "non si può aprire nessuna finestra su DISPLAY :9 (Couldn't open X11 display (maybe))"},
        {{&kNoWindowDisplay, {"No available video device"}},
         "no window display can be opened (No available video device)",
         "non si può aprire nessuna finestra (No available video device)"},
        {{&kDisplayClosed, {}}, "the display closed", "lo schermo si è chiuso"},
        {{&kLocaleNotUtf8, {"ISO-8859-1"}}, "the locale's character set is ISO-8859-1; the game's screens need UTF-8",
         "il set di caratteri della localizzazione è ISO-8859-1; il gioco disegna in UTF-8"},
        {{&kOutOfMemoryMessage, {}}, "out of memory", "memoria esaurita"},
        {{&kNoSeat, {"wayland-1"}}, "the Wayland compositor wayland-1 has no keyboard to play with (no seat)",
         "il compositor Wayland wayland-1 non ha una tastiera con cui giocare (nessun seat)"},
        {{&kConsoleTooSmall, {"70", "20", "80", "25"}}, "the console is 70 x 20; the game needs at least 80 x 25",
         "la console misura 70 x 20; il gioco richiede almeno 80 x 25"},
        {{&kGameWindowCannotOpen, {"1400"}}, "the game's window cannot be opened (error 1400)",
         "la finestra del gioco non si può aprire (errore 1400)"},
        {{&kCannotListenOnAddressPort, {"127.0.0.1", "8437", "Address already in use"}},
         "cannot listen for the phones on 127.0.0.1 port 8437 (Address already in use)",
         "non si può ascoltare i telefoni su 127.0.0.1 porta 8437 (Address already in use)"},
        {{&kNotAnAddressToListenOn, {"300.1.2.3"}}, "not an address to listen on: 300.1.2.3",
         "non è un indirizzo su cui ascoltare: 300.1.2.3"},
    };
    for (const Case& c : cases) {
        // The same complaint is worded twice, so its parts must serve either language and hold
        // nothing that needs translating.
        EXPECT_EQ(worded(c.complaint, Language::English), c.english);
        EXPECT_EQ(worded(c.complaint, Language::Italian), c.italian);
    }
}

// Found by the message alone, for when nothing can be allocated.
TEST(MessageTranslation, TwinOfARowWithoutHoles) {
    EXPECT_EQ(twinOf("out of memory", Language::Italian), "memoria esaurita");
    EXPECT_EQ(twinOf("out of memory", Language::English), "out of memory");
    EXPECT_EQ(twinOf("unexpected failure", Language::Italian), "errore imprevisto");
    // The whole text must match: one extra character and the text given comes back unchanged.
    EXPECT_EQ(twinOf("out of memory!", Language::Italian), "out of memory!");
}

TEST(MessageTranslation, HolesFilledInOrderAndMissingPartsLeftEmpty) {
    EXPECT_EQ(wordIn(kTryHelpMessage, Language::Italian, {"gioco"}), "Usare 'gioco --help' per maggiori informazioni.");
    EXPECT_EQ(wordIn(kTryHelpMessage, Language::English, {"game"}), "Try 'game --help' for more information.");
    // With no parts given the hole becomes nothing and the space after it stays, hence "'
    // --help'". No "{}" is left for the player to see.
    EXPECT_EQ(wordIn(kTryHelpMessage, Language::English), "Try ' --help' for more information.");
}

}  // namespace
