// The program: reads the display choice, takes that display, plays one game,
// gives the display back. Exit status 0 after ESC; 128 + n, by the signal
// itself, when signal n asked the game to end; 1 when no display can host
// the game or the game fails; 2 for a command line it does not understand.
//
// The displays are rows of one table, in the order the automatic choice
// tries them; each is started by its own function and seen only through the
// seam. A row names the systems its display exists on, and only this
// system's rows are looked at, so that one option can name a different
// display on each. A display left out of the build is still a row, whose
// start says so.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/driver.h"
#include "launch/command_line.h"
#include "launch/complain.h"
#include "host/host.h"
#include "terminal/terminal.h"
#include "wincon/wincon.h"
#include "window/window.h"
#include "wingdi/wingdi.h"

namespace {

struct Display {
    DisplayChoice choice;  // the command line's name for it
    unsigned systems;      // HostSystem bits
    bool (*built)();
    bool (*atHand)();  // whether the automatic choice may take it
    std::unique_ptr<Platform> (*start)(const DisplayRequest&, std::string& problem);
};

// Without a display option: the terminal (on Windows the console) the game
// was started from, else a window on the desktop.
const Display kDisplays[] = {
    {DisplayChoice::Terminal, kTerminalSystems, terminalBuilt, terminalAtHand, startTerminal},
    {DisplayChoice::Window, kWindowSystems, windowBuilt, windowAtHand, startWindow},
    {DisplayChoice::Terminal, kWinconSystems, winconBuilt, winconAtHand, startWincon},
    {DisplayChoice::Window, kWingdiSystems, wingdiBuilt, wingdiAtHand, startWingdi},
};

bool existsHere(const Display& display) { return (display.systems & kThisHost) != 0; }

// Why the program ends, in one line: on standard error, or in a message box
// where standard error reaches nobody (a Windows game started from the
// desktop).
void tell(const std::string& what) {
    if (!showComplaintWithoutConsole(std::string(kProgram) + ": " + translated(what, environmentLanguage())))
        complain(what);
}

// --help and --version: the text on standard output, status 1 if it could not
// all be written (a full disk, a closed pipe), as a silent loss would mislead.
int say(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        complain("write error on standard output");
        return 1;
    }
    return 0;
}

// One game on a display; the display is given back on every way out, and
// a signal that ended the game then ends the process as it would have.
int play(const Display& display, const DisplayRequest& request) {
    std::string problem;
    std::unique_ptr<Platform> platform = display.start(request, problem);
    if (!platform) {
        tell(problem);
        return 1;
    }
    int status = 0;
    try {
        status = runGame(*platform);
    } catch (const std::exception& e) {
        platform->close();
        tell(e.what());
        return 1;
    } catch (...) {
        platform->close();
        tell("unexpected failure");
        return 1;
    }
    platform->close();
    if (int asked = platform->pendingSignal()) endAsAsked(asked);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    setSystemLanguage(systemLanguageCode());
    printInUtf8();
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        complain(line.error);
        std::fprintf(stderr, "%s\n", wordIn(kTryHelpMessage, environmentLanguage(), {kProgram}).c_str());
        return 2;
    }
    if (line.help) return say(helpText(environmentLanguage()));
    if (line.version) return say(versionText(environmentLanguage()));
    const DisplayRequest request{line.fullscreen, tell};
    for (const Display& display : kDisplays) {
        if (existsHere(display) && line.display == display.choice) return play(display, request);
    }
    if (line.display != DisplayChoice::Automatic) {
        complain("this system has no such display");
        return 1;
    }
    for (const Display& display : kDisplays) {
        if (existsHere(display) && display.built() && display.atHand()) return play(display, request);
    }
    tell("no terminal and no window display to play in (try --terminal or --window)");
    return 1;
}
