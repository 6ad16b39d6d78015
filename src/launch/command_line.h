// The program's command line. The game itself takes no options: they only
// choose the display and describe the program.
//
// Invariants: parsing is pure (no output, no terminal); every argument is
// either understood or reported, never ignored.
#pragma once

#include <string>
#include <vector>

enum class DisplayChoice { Automatic, Terminal, Window };

struct CommandLine {
    DisplayChoice display = DisplayChoice::Automatic;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string error;  // one line saying what was wrong; empty when all is well
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, and of --version, each ending with a line end.
std::string helpText();
std::string versionText();
