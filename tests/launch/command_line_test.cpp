// The command line read as GNU programs read theirs: display choices and
// their conflicts, shortened options, "--", --help and --version ending the
// parsing, and every refusal with its one line. Also the help text itself.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "launch/command_line.h"

namespace {

struct Case {
    std::vector<std::string> arguments;
    DisplayChoice display;
    bool fullscreen;
    bool help;
    bool version;
    const char* error;  // "" when the line is accepted
};

constexpr auto A = DisplayChoice::Automatic;
constexpr auto T = DisplayChoice::Terminal;
constexpr auto W = DisplayChoice::Window;

const Case kCases[] = {
    {{}, A, false, false, false, ""},
    {{"--terminal"}, T, false, false, false, ""},
    {{"--window"}, W, false, false, false, ""},
    {{"--fullscreen"}, W, true, false, false, ""},
    {{"--window", "--fullscreen"}, W, true, false, false, ""},
    {{"--fullscreen", "--window"}, W, true, false, false, ""},
    {{"--terminal", "--terminal"}, T, false, false, false, ""},
    {{"--help"}, A, false, true, false, ""},
    {{"-h"}, A, false, true, false, ""},
    {{"--version"}, A, false, false, true, ""},
    // Shortened to a prefix, as getopt_long allows.
    {{"--t"}, T, false, false, false, ""},
    {{"--win"}, W, false, false, false, ""},
    {{"--full"}, W, true, false, false, ""},
    {{"--he"}, A, false, true, false, ""},
    {{"--vers"}, A, false, false, true, ""},
    // --help and --version answer at once; what follows is not read.
    {{"--help", "--bogus"}, A, false, true, false, ""},
    {{"--version", "--help"}, A, false, false, true, ""},
    {{"--window", "--help", "--terminal"}, W, false, true, false, ""},
    // "--" ends the options; the game takes no other arguments.
    {{"--"}, A, false, false, false, ""},
    {{"--terminal", "--"}, T, false, false, false, ""},
    {{"--", "--help"}, A, false, false, false, "unexpected argument '--help'"},
    // Refusals, the first one found reported.
    {{"--bogus", "--help"}, A, false, false, false, "unrecognized option '--bogus'"},
    {{"--terminal", "--window"}, T, false, false, false, "--terminal and --window exclude each other"},
    {{"--window", "--terminal"}, W, false, false, false, "--terminal and --window exclude each other"},
    {{"--fullscreen", "--terminal"}, T, true, false, false, "--fullscreen is for the window, not the terminal"},
    {{"--terminal", "--fullscreen"}, T, true, false, false, "--fullscreen is for the window, not the terminal"},
    {{"--windows"}, A, false, false, false, "unrecognized option '--windows'"},
    {{"--window=yes"}, A, false, false, false, "unrecognized option '--window=yes'"},
    {{"-x"}, A, false, false, false, "unrecognized option '-x'"},
    {{"-help"}, A, false, false, false, "unrecognized option '-help'"},
    {{"-"}, A, false, false, false, "unexpected argument '-'"},
    {{"window"}, A, false, false, false, "unexpected argument 'window'"},
    {{""}, A, false, false, false, "unexpected argument ''"},
};

std::string shown(const std::vector<std::string>& arguments) {
    std::string s;
    for (const std::string& a : arguments) s += "[" + a + "]";
    return s;
}

// --phones alone, and with the place to listen on.
struct PhonesCase {
    std::vector<std::string> arguments;
    bool phones;
    const char* address;
    int port;
    const char* error;
};

const PhonesCase kPhonesCases[] = {
    {{}, false, "", 8437, ""},
    {{"--phones"}, true, "", 8437, ""},
    {{"--ph"}, true, "", 8437, ""},
    {{"--window", "--phones"}, true, "", 8437, ""},
    {{"--phones=192.168.1.20:9000"}, true, "192.168.1.20", 9000, ""},
    {{"--phones=127.0.0.1:1"}, true, "127.0.0.1", 1, ""},
    {{"--phones=[::1]:65535"}, true, "::1", 65535, ""},
    {{"--phones=:8000"}, true, "", 8000, ""},
    {{"--pho=10.0.0.2:80"}, true, "10.0.0.2", 80, ""},
    {{"--phones=10.0.0.2"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '10.0.0.2'"},
    {{"--phones=10.0.0.2:0"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '10.0.0.2:0'"},
    {{"--phones=10.0.0.2:65536"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '10.0.0.2:65536'"},
    {{"--phones=10.0.0.2:80x"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '10.0.0.2:80x'"},
    {{"--phones=host.example:80"}, true, "", 8437, "--phones wants ADDRESS:PORT, not 'host.example:80'"},
    {{"--phones=::1:80"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '::1:80'"},
    {{"--phones=[]:80"}, true, "", 8437, "--phones wants ADDRESS:PORT, not '[]:80'"},
    {{"--phones="}, true, "", 8437, "--phones wants ADDRESS:PORT, not ''"},
    {{"--terminal=yes"}, false, "", 8437, "unrecognized option '--terminal=yes'"},
};

TEST(CommandLine, ReadsWhereThePhonesAreHeard) {
    for (const PhonesCase& c : kPhonesCases) {
        const CommandLine line = parseCommandLine(c.arguments);
        SCOPED_TRACE(shown(c.arguments));
        EXPECT_EQ(line.error, c.error);
        if (*c.error) continue;
        EXPECT_EQ(line.phones, c.phones);
        EXPECT_EQ(line.phonesAddress, c.address);
        EXPECT_EQ(line.phonesPort, c.port);
    }
}

TEST(CommandLine, ReadsEveryCaseOfTheTable) {
    for (const Case& c : kCases) {
        const CommandLine line = parseCommandLine(c.arguments);
        SCOPED_TRACE(shown(c.arguments));
        EXPECT_EQ(line.error, c.error);
        if (!line.error.empty()) continue;  // nothing else of a refused line is used
        EXPECT_EQ(line.display, c.display);
        EXPECT_EQ(line.fullscreen, c.fullscreen);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
    }
}

// Every spelling of the option table is explained by --help, and every
// prefix of a long option longer than "--" means what the option means.
TEST(CommandLine, EveryOptionIsInTheHelpAndAnswersToItsPrefixes) {
    const std::string help = helpText();
    for (const OptionName& known : kOptionNames) {
        const std::string name(known.name);
        SCOPED_TRACE(name);
        // Explained in the option column: the name, then its text or its other spelling.
        EXPECT_TRUE(help.find(" " + name + "  ") != std::string::npos ||
                    help.find(" " + name + ", ") != std::string::npos);
        const CommandLine full = parseCommandLine({name});
        ASSERT_EQ(full.error, "");
        if (!name.starts_with("--")) continue;
        for (std::size_t length = 3; length < name.size(); ++length) {
            const CommandLine shortened = parseCommandLine({name.substr(0, length)});
            EXPECT_EQ(shortened.error, "") << name.substr(0, length);
            EXPECT_EQ(shortened.display, full.display) << name.substr(0, length);
            EXPECT_EQ(shortened.fullscreen, full.fullscreen) << name.substr(0, length);
            EXPECT_EQ(shortened.help, full.help) << name.substr(0, length);
            EXPECT_EQ(shortened.version, full.version) << name.substr(0, length);
        }
    }
}

// Columns on a terminal: one per character, so UTF-8 continuation bytes
// take none.
std::size_t columnsOf(const std::string& line) {
    std::size_t columns = 0;
    for (unsigned char ch : line) columns += (ch & 0xC0) != 0x80;
    return columns;
}

// The help goes to any terminal or pipe: lines that fit 80 columns, ending
// with a line end, in plain printable ASCII in English, on either system.
TEST(CommandLine, HelpAndVersionArePlainLinesThatFitEightyColumns) {
    struct Text {
        std::string text;
        bool ascii;
    };
    const Text kTexts[] = {
        {helpText(Language::English, kPosixHost), true},    {helpText(Language::English, kWindowsHost), true},
        {versionText(), true},                              {helpText(Language::Italian, kPosixHost), false},
        {helpText(Language::Italian, kWindowsHost), false},
    };
    for (const Text& t : kTexts) {
        ASSERT_FALSE(t.text.empty());
        EXPECT_EQ(t.text.back(), '\n');
        std::istringstream lines(t.text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(columnsOf(line), 79u) << line;
            for (char ch : line) EXPECT_TRUE(!t.ascii || (ch >= 32 && ch < 127)) << line;
        }
    }
}

// The help names the keys the players need (Ctrl+C among them, which types
// a heart and ends nothing) and says what the statuses mean, in each
// system's words: a POSIX system's terminal, signals and manual page,
// Windows's console, its status for a console ended from outside and the
// README beside the program, and neither the other's.
TEST(CommandLine, HelpNamesTheKeysAndTheExitStatusesInTheSystemsWords) {
    struct HelpCase {
        HostSystem system;
        Language language;
        std::vector<std::string> says, never;
    };
    const HelpCase kHelpCases[] = {
        {kPosixHost, Language::English,
         {"1 to 9", "digits", "Enter", "Backspace", "1 to 5", "ESC", "Exit status",
          "  Ctrl+C         types a heart into a name, as on the PC, and does nothing\n"
          "                 elsewhere: it does not end the game\n",
          "  --terminal     play in this terminal (at least 80 x 25, UTF-8)\n",
          "the game plays in the terminal when started from\none",
          "wrong command line; 128 + n when signal n ended the game.\n",
          "See the manual page amoricompatibilimetro(6) for more.\n"},
         {"console", "0xC000013A", "README"}},
        {kWindowsHost, Language::English,
         {"1 to 9", "ESC", "Exit status",
          "  Ctrl+C         types a heart into a name, as on the PC, and does nothing\n",
          "  --terminal     play in this console (at least 80 x 25)\n",
          "the game plays in the console when started from\none",
          "wrong command line; 0xC000013A when closing the console,\n"
          "Ctrl+Break or logging off ended the game.\n",
          "See README.md beside the program for more.\n"},
         {" terminal", "UTF-8", "signal", "manual page", "(6)"}},
        {kPosixHost, Language::Italian,
         {"  Ctrl+C         scrive un cuore in un nome, come sul PC, e altrove non fa\n"
          "                 nulla: non termina il gioco\n",
          "  --terminal     gioca in questo terminale (almeno 80 x 25, UTF-8)\n",
          "sbagliata; 128 + n se il segnale n ha terminato il gioco.\n",
          "la pagina di manuale amoricompatibilimetro(6).\n"},
         {"console", "0xC000013A", "README"}},
        {kWindowsHost, Language::Italian,
         {"  Ctrl+C         scrive un cuore in un nome, come sul PC, e altrove non fa\n",
          "  --terminal     gioca in questa console (almeno 80 x 25)\n",
          "il gioco si svolge nella console da cui",
          "sbagliata; 0xC000013A se la chiusura della\n"
          "console, Ctrl+Break o la disconnessione hanno terminato il gioco.\n",
          "si veda README.md accanto al programma.\n"},
         {" terminale", "UTF-8", "segnale", "pagina di manuale", "(6)"}},
    };
    for (const HelpCase& c : kHelpCases) {
        const std::string help = helpText(c.language, c.system);
        SCOPED_TRACE(help);
        for (const std::string& words : c.says) EXPECT_NE(help.find(words), std::string::npos) << words;
        for (const std::string& words : c.never) EXPECT_EQ(help.find(words), std::string::npos) << words;
    }
}

}  // namespace
