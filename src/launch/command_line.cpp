// Options in the GNU style: long options (and -h), each display option in a
// sensible combination, texts for --help and --version in either language.
#include "launch/command_line.h"

#include <optional>

#ifndef AMORI_VERSION
#define AMORI_VERSION "unknown"
#endif

namespace {

// The option an argument names: in full, or by a prefix of one long option
// only. Sets `error` for a prefix shared by several options.
std::optional<Option> optionNamed(const std::string& argument, std::string& error) {
    for (const OptionName& known : kOptionNames)
        if (known.name == argument) return known.option;
    if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) return std::nullopt;
    std::optional<Option> found;
    for (const OptionName& known : kOptionNames) {
        if (!known.name.starts_with(argument)) continue;
        if (found && *found != known.option) {
            error = "option '" + argument + "' is ambiguous";
            return std::nullopt;
        }
        found = known.option;
    }
    return found;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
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
        const std::optional<Option> option = optionsEnded ? std::nullopt : optionNamed(argument, line.error);
        if (!line.error.empty()) break;
        if (!option) {
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-')
                line.error = "unrecognized option '" + argument + "'";
            else
                line.error = "unexpected argument '" + argument + "'";
            break;
        }
        switch (*option) {
        case Option::Terminal: choose(DisplayChoice::Terminal); break;
        case Option::Window: choose(DisplayChoice::Window); break;
        case Option::Fullscreen: line.fullscreen = true; break;
        case Option::Help: line.help = true; return line;
        case Option::Version: line.version = true; return line;
        }
        if (!line.error.empty()) break;
    }
    if (line.error.empty() && line.fullscreen) {
        if (line.display == DisplayChoice::Terminal)
            line.error = "--fullscreen is for the window, not the terminal";
        else
            line.display = DisplayChoice::Window;
    }
    return line;
}

std::string helpText(Language language) { return wordIn(kHelpMessage, language, {kProgram, kProgram}); }

std::string versionText(Language language) {
    return std::string(kProgram) + " " + AMORI_VERSION + "\n" +
           "Copyright (C) 2026 The AMORICOMPATIBILIMETRO developers\n" + wordIn(kLicenceMessage, language) + "\n";
}
