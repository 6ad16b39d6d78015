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

// The help goes to any terminal or pipe: plain printable ASCII in lines that
// fit 80 columns, ending with a line end.
TEST(CommandLine, HelpAndVersionArePlainLinesThatFitEightyColumns) {
    for (const std::string& text : {helpText(), versionText()}) {
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 79u) << line;
            for (char ch : line) EXPECT_TRUE(ch >= 32 && ch < 127) << line;
        }
    }
}

// The help names the keys the players need and says what the statuses mean.
TEST(CommandLine, HelpNamesTheKeysAndTheExitStatuses) {
    const std::string help = helpText();
    for (const char* word : {"1 to 9", "digits", "Enter", "Backspace", "1 to 5", "ESC", "Exit status", "128 + n"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
