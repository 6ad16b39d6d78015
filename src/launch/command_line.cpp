// Options in the GNU style: long options only, each given at most once in
// a sensible combination.
#include "launch/command_line.h"

#ifndef AMORI_VERSION
#define AMORI_VERSION "unknown"
#endif

namespace {
constexpr const char* kProgram = "amoricompatibilimetro";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    auto choose = [&](DisplayChoice display) {
        if (line.display != DisplayChoice::Automatic && line.display != display)
            line.error = "--terminal and --window exclude each other";
        else
            line.display = display;
    };
    for (const std::string& argument : arguments) {
        if (!line.error.empty()) break;
        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if (argument == "--terminal")
            choose(DisplayChoice::Terminal);
        else if (argument == "--window")
            choose(DisplayChoice::Window);
        else if (argument == "--fullscreen")
            line.fullscreen = true;
        else if (argument.size() > 1 && argument[0] == '-')
            line.error = "unrecognized option '" + argument + "'";
        else
            line.error = "unexpected argument '" + argument + "'";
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
           "  --help         show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Keys:\n"
           "  1 to 9         the number of men, then of women\n"
           "  digits, Enter  the number of questions each (Enter alone takes 10)\n"
           "  letters, Backspace, Enter   a player's name\n"
           "  1 to 5         an answer\n"
           "  ESC            quits in the question-count field and at every pause\n"
           "                 (each pause takes one waiting key)\n"
           "\n"
           "Exit status: 0 after ESC; 1 when no display can show the game; 2 for a\n"
           "wrong command line; 128 + n when signal n ended the game.\n";
}

std::string versionText() { return std::string(kProgram) + " " + AMORI_VERSION + "\n"; }
