// Options in the GNU style: long options (and -h), each display option in a
// sensible combination, texts for --help and --version in either language.
#include "launch/command_line.h"

#include <optional>

#ifndef AMORI_VERSION
// Stands in when the build defines no version. A build that does must define it as a quoted
// string, since versionText() appends it to one.
#define AMORI_VERSION "unknown"
#endif

namespace {

// The option an argument names: in full, or by a prefix of one long option
// only. Sets `error` for a prefix shared by several options.
std::optional<Option> optionNamed(const std::string& argument, std::string& error) {
    // Full names go first, which is also the only way "-h" is found: the prefix search below takes
    // "--" names alone.
    for (const OptionName& known : kOptionNames)
        if (known.name == argument) return known.option;
    // At least one letter must follow the dashes, or a bare "--" would be a prefix of every long
    // option.
    if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) return std::nullopt;
    std::optional<Option> found;
    for (const OptionName& known : kOptionNames) {
        if (!known.name.starts_with(argument)) continue;
        // Options are compared, not spellings, so two names for the same option would not make a
        // prefix ambiguous.
        if (found && *found != known.option) {
            error = "option '" + argument + "' is ambiguous";
            return std::nullopt;
        }
        found = known.option;
    }
    return found;
}

// "ADDRESS:PORT" of --phones=: an IPv4 address, an IPv6 address in
// brackets, or nothing (every address), then a port from 1 to 65535.
bool phonesPlace(const std::string& value, CommandLine& line) {
    // The last colon is the one before the port, so an IPv6 address keeps its own: "[::1]:9000"
    // splits into "[::1]" and "9000".
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos) return false;
    std::string address = value.substr(0, colon);
    const std::string port = value.substr(colon + 1);
    // Five digits at most and nothing but digits, so stol() can neither throw nor overflow; 99999
    // still gets through and is refused by the range check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const long number = std::stol(port);
    if (number < 1 || number > 65535) return false;
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
        if (address.empty() || address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
    } else if (address.find_first_not_of("0123456789.") != std::string::npos) {
        return false;
    }
    // The line is written only once everything has passed, so a refused value leaves the defaults
    // in place.
    line.phonesAddress = address;
    line.phonesPort = static_cast<int>(number);
    return true;
}

}  // namespace

// Arguments are taken in order, and the first error stops the loop. The error texts must keep the
// exact wording of the English patterns in messages.cpp, because translated() recognizes them by
// it; a changed word here would reach Italian players in English.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Naming the same display twice is accepted; only two different ones conflict.
    auto choose = [&](DisplayChoice display) {
        if (line.display != DisplayChoice::Automatic && line.display != display)
            line.error = "--terminal and --window exclude each other";
        else
            line.display = display;
    };
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A long option's value follows its name after "=": only --phones takes one.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const std::optional<Option> option = optionsEnded ? std::nullopt : optionNamed(name, line.error);
        if (!line.error.empty()) break;
        if (!option) {
            // A lone "-" and an empty argument count as plain arguments, not options, and so does
            // whatever follows "--".
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-')
                line.error = "unrecognized option '" + argument + "'";
            else
                line.error = "unexpected argument '" + argument + "'";
            break;
        }
        if (equals != std::string::npos && *option != Option::Phones) {
            line.error = "unrecognized option '" + argument + "'";
            break;
        }
        switch (*option) {
        case Option::Terminal: choose(DisplayChoice::Terminal); break;
        case Option::Window: choose(DisplayChoice::Window); break;
        case Option::Fullscreen: line.fullscreen = true; break;
        case Option::Phones:
            line.phones = true;
            if (equals != std::string::npos && !phonesPlace(argument.substr(equals + 1), line))
                line.error = "--phones wants ADDRESS:PORT, not '" + argument.substr(equals + 1) + "'";
            break;
        // Returning here also skips the check after the loop, so "--terminal --fullscreen --help"
        // still shows the help.
        case Option::Help: line.help = true; return line;
        case Option::Version: line.version = true; return line;
        }
        if (!line.error.empty()) break;
    }
    // Checked after the loop so that --fullscreen and --terminal conflict in whichever order they
    // come.
    if (line.error.empty() && line.fullscreen) {
        if (line.display == DisplayChoice::Terminal)
            line.error = "--fullscreen is for the window, not the terminal";
        else
            line.display = DisplayChoice::Window;
    }
    return line;
}

// The six parts fill the holes of kHelpMessage by position, so their order must follow the text's
// in both languages.
std::string helpText(Language language, HostSystem system) {
    const HelpWords& words = system == kWindowsHost ? kWindowsHelpWords : kPosixHelpWords;
    return wordIn(kHelpMessage, language,
                  {kProgram, kProgram, wordIn(words.terminal, language), wordIn(words.automatic, language),
                   wordIn(words.endedFromOutside, language), wordIn(words.more, language)});
}

// The licence text has no line end of its own, hence the one added after it.
std::string versionText(Language language) {
    return std::string(kProgram) + " " + AMORI_VERSION + "\n" +
           "Copyright (C) 2026 The AMORICOMPATIBILIMETRO developers\n" + wordIn(kLicenceMessage, language) + "\n";
}
