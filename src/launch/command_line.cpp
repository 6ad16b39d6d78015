// Options in the GNU style: long options (and -h), each display option in a
// sensible combination, texts for --help and --version.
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

std::string helpText() {
    return std::string("Usage: ") + kProgram + " [--terminal | --window [--fullscreen]]\n" +
           "   or: " + kProgram + " --help | --version\n" +
           "A party game for one to nine men and one to nine women around one screen:\n"
           "everyone types a name and answers the same questions, then the game scrolls\n"
           "the ranking of every couple by affinity until ESC is pressed.\n"
           "\n"
           "Displays:\n"
           "  --terminal     play in this terminal (at least 80 x 25, UTF-8)\n"
           "  --window       play in a window showing the PC's 640 x 200 picture\n"
           "  --fullscreen   start the window full screen (implies --window)\n"
           "Without a display option the game plays in the terminal when started from\n"
           "one, and otherwise opens the window.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Keys:\n"
           "  1 to 9         the number of men, then of women\n"
           "  digits, Enter  the number of questions each (Enter alone takes 10)\n"
           "  letters, Backspace, Enter\n"
           "                 a player's name (an empty one becomes a numbered name)\n"
           "  1 to 5         an answer\n"
           "  ESC            ends the game, in the field of the number of questions and\n"
           "                 during the one-second pauses: each group's opening screen,\n"
           "                 the analysis, and every line of the results\n"
           "  F11, Alt+Enter in the window: full screen and back (not keys of the game)\n"
           "\n"
           "Exit status: 0 after ESC; 1 when no display can show the game; 2 for a\n"
           "wrong command line; 128 + n when signal n ended the game.\n"
           "See the manual page amoricompatibilimetro(6) for more.\n";
}

std::string versionText() {
    return std::string(kProgram) + " " + AMORI_VERSION + "\n" +
           "Copyright (C) 2026 The AMORICOMPATIBILIMETRO developers\n"
           "License MIT: free to use, copy, change and share; there is NO WARRANTY.\n";
}
