// The program's command line. The game itself takes no options: they only
// choose the display and describe the program.
//
// Invariants: parsing is pure (no output, no terminal); every argument is
// either understood or reported, never ignored. Options follow GNU's
// conventions: long options may be shortened to any prefix that names one
// option alone, "--" ends the options, and --help or --version ends the
// parsing where it stands (what follows it is not looked at).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "launch/messages.h"

// The program's name, as its messages, --help and --version give it.
inline constexpr const char* kProgram = "amoricompatibilimetro";

enum class DisplayChoice { Automatic, Terminal, Window };

enum class Option { Terminal, Window, Fullscreen, Phones, Help, Version };

// The port the party for phones listens on unless --phones=ADDRESS:PORT names another.
inline constexpr int kPhonesPort = 8437;

struct OptionName {
    std::string_view name;
    Option option;
};

// Every spelling the command line accepts in full.
inline constexpr std::array<OptionName, 7> kOptionNames{{
    {"--terminal", Option::Terminal},
    {"--window", Option::Window},
    {"--fullscreen", Option::Fullscreen},
    {"--phones", Option::Phones},
    {"--help", Option::Help},
    {"-h", Option::Help},
    {"--version", Option::Version},
}};

struct CommandLine {
    DisplayChoice display = DisplayChoice::Automatic;
    bool fullscreen = false;
    // --phones: the party for phones, listening on phonesAddress (empty:
    // every address of the computer) and phonesPort.
    bool phones = false;
    std::string phonesAddress;
    int phonesPort = kPhonesPort;
    bool help = false;
    bool version = false;
    std::string error;  // one line saying what was wrong; empty when all is well
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, and of --version, each ending with a line end, in the
// language given (the parser's errors are in English: see translated());
// the help in the words of the system given.
std::string helpText(Language language = Language::English, HostSystem system = kThisHost);
std::string versionText(Language language = Language::English);
