// The program: reads the display choice, takes that display, plays one game,
// gives the display back. Exit status 0 after ESC; 128 + n, by the signal
// itself, when signal n asked the game to end; 1 when no display can host
// the game or the game fails; 2 for a command line it does not understand.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/driver.h"
#include "launch/command_line.h"
#include "terminal/terminal_platform.h"
#ifdef AMORI_WINDOW
#include "window/window_platform.h"
#endif

namespace {

void complain(const std::string& what) { std::fprintf(stderr, "%s: %s\n", kProgram, what.c_str()); }

// --help and --version: the text on standard output, status 1 if it could not
// all be written (a full disk, a closed pipe), as a silent loss would mislead.
int say(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        complain("write error on standard output");
        return 1;
    }
    return 0;
}

// One game on a started display; the display is given back on every way out.
template <typename Display>
int play(Display& display) {
    int status = 0;
    try {
        status = runGame(display);
    } catch (const std::exception& e) {
        display.close();
        complain(e.what());
        return 1;
    } catch (...) {
        display.close();
        complain("unexpected failure");
        return 1;
    }
    display.close();
    if (int sig = display.pendingSignal()) Display::reraise(sig);
    return status;
}

int playInTerminal() {
    TerminalPlatform terminal;
    std::string problem;
    if (!terminal.start(problem)) {
        complain(problem);
        return 1;
    }
    return play(terminal);
}

int playInWindow(bool fullscreen) {
#ifdef AMORI_WINDOW
    WindowPlatform window;
    std::string problem;
    if (!window.start(fullscreen, problem)) {
        complain(problem);
        return 1;
    }
    return play(window);
#else
    (void)fullscreen;
    complain("this build has no window display (it was built without SDL2)");
    return 1;
#endif
}

bool windowPossible() {
#ifdef AMORI_WINDOW
    return WindowPlatform::displayAvailable();
#else
    return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, line.error.c_str(),
                     kProgram);
        return 2;
    }
    if (line.help) return say(helpText());
    if (line.version) return say(versionText());
    switch (line.display) {
    case DisplayChoice::Terminal: return playInTerminal();
    case DisplayChoice::Window: return playInWindow(line.fullscreen);
    case DisplayChoice::Automatic: break;
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return playInTerminal();
    if (windowPossible()) return playInWindow(false);
    complain("no terminal and no window display to play in (try --terminal or --window)");
    return 1;
}
