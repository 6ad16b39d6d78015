// The program: reads the display choice, takes that display, plays one game,
// gives the display back. Exit status 0 after ESC; 128 + n, by the signal
// itself, when signal n asked the game to end; 1 when no display can host
// the game or the game fails; 2 for a command line it does not understand.
// Memory running out, at any point, ends it with status 1 and one line that
// says so, after the display was given back; never with an abort.
//
// The displays are rows of one table, in the order the automatic choice
// tries them; each is started by its own function and seen only through the
// seam. A row names the systems its display exists on, and only this
// system's rows are looked at, so that one option can name a different
// display on each. A display left out of the build is still a row, whose
// start says so. --phones puts the party for phones in front of whichever
// is chosen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "play/driver.h"
#include "launch/command_line.h"
#include "launch/complain.h"
#include "host/host.h"
#include "party/party.h"
#include "start/start.h"
#include "terminal/terminal.h"
#include "wincon/wincon.h"
#include "window/window.h"
#include "wingdi/wingdi.h"

namespace {

struct DisplayRow {
    DisplayChoice choice;  // the command line's name for it
    unsigned systems;      // HostSystem bits
    bool (*built)();
    bool (*atHand)();  // whether the automatic choice may take it
    std::unique_ptr<Display> (*start)(const DisplayRequest&, Complaint& refusal);
};

// Without a display option: the terminal (on Windows the console) the game
// was started from, else a window on the desktop.
const DisplayRow kDisplays[] = {
    {DisplayChoice::Terminal, kTerminalSystems, terminalBuilt, terminalAtHand, startTerminal},
    {DisplayChoice::Window, kWindowSystems, windowBuilt, windowAtHand, startWindow},
    {DisplayChoice::Terminal, kWinconSystems, winconBuilt, winconAtHand, startWincon},
    {DisplayChoice::Window, kWingdiSystems, wingdiBuilt, wingdiAtHand, startWingdi},
};

constexpr const char* kOutOfMemory = "out of memory";

void writePlainLine() { complainWithoutMemory(kOutOfMemory); }

// The one line, through the usual way when there is memory enough for it,
// else written as it stands in the table: when the usual way fails, or the
// exception that says so cannot itself be made (std::terminate comes back
// here, and the second time the plain line is written).
bool gSaying = false;
void sayMemoryRanOut() {
    releaseMemoryReserve();
    if (gSaying) {
        writePlainLine();
        std::_Exit(1);
    }
    gSaying = true;
    try {
        complain(kOutOfMemory);
    } catch (...) {
        writePlainLine();
    }
}

// An allocation failed: the reserve goes back, so that the exception itself,
// and the words after it, can be had; the next failure throws at once.
void onMemoryExhausted() {
    releaseMemoryReserve();
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

// Reached after the display has given itself back (its own handler comes
// first): memory that ran out where no exception could be thrown or caught
// is said as anywhere else; anything else ends as it would have.
std::terminate_handler gDefaultTerminate = nullptr;
void onTerminate() {
    bool memory = false;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
    } else {
        memory = memoryShort();
    }
    if (memory) {
        sayMemoryRanOut();
        std::_Exit(1);
    }
    if (gDefaultTerminate) gDefaultTerminate();
    std::abort();
}

bool existsHere(const DisplayRow& row) { return (row.systems & kThisHost) != 0; }

// --help and --version: the text on standard output; status 1 and a message
// if it could not all be written (a full disk), as a silent loss would
// mislead. A closed pipe (`--help | head -1`) ends the program by SIGPIPE, as
// it ends GNU tools; only where whoever started the game ignores SIGPIPE
// does the write fail instead, and that is said the same way.
int say(const std::string& text) {
    if (std::fputs(inLocaleCharset(text).c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        complain("write error on standard output");
        return 1;
    }
    return 0;
}

// One game on a display; the display is given back on every way out, and
// a signal that ended the game then ends the process as it would have.
int play(const DisplayRow& row, const DisplayRequest& request, const CommandLine& line) {
    Complaint refusal;
    // --phones: the party for phones, listening first, in front of the display.
    std::unique_ptr<Display> display =
        line.phones ? startParty({line.phonesAddress, static_cast<unsigned short>(line.phonesPort)}, row.start,
                                 request, refusal)
                    : row.start(request, refusal);
    if (!display) {
        complain(refusal);
        return 1;
    }
    int status = 0;
    try {
        status = runGame(*display);
    } catch (const std::bad_alloc&) {
        display->close();
        sayMemoryRanOut();
        return 1;
    } catch (const std::exception& e) {
        display->close();
        complain(e.what());
        return 1;
    } catch (...) {
        display->close();
        complain("unexpected failure");
        return 1;
    }
    display->close();
    if (int asked = display->pendingSignal()) endAsAsked(asked);
    return status;
}

// The program once memory is looked after.
int run(int argc, char** argv) {
    setSystemLanguage(systemLanguageCode());
    printInUtf8();
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        complain(line.error);
        std::fprintf(stderr, "%s\n", inLocaleCharset(wordIn(kTryHelpMessage, environmentLanguage(), {kProgram})).c_str());
        return 2;
    }
    if (line.help) return say(helpText(environmentLanguage()));
    if (line.version) return say(versionText(environmentLanguage()));
    const DisplayRequest request{line.fullscreen, [](const Complaint& what) { complain(what); }};
    for (const DisplayRow& row : kDisplays) {
        if (existsHere(row) && line.display == row.choice) return play(row, request, line);
    }
    if (line.display != DisplayChoice::Automatic) {
        complain("this system has no such display");
        return 1;
    }
    for (const DisplayRow& row : kDisplays) {
        if (existsHere(row) && row.built() && row.atHand()) return play(row, request, line);
    }
    complain("no terminal and no window display to play in (try --terminal or --window)");
    return 1;
}

bool gReserveHeld = false;

// Before every other initialiser of the program, some of which allocate:
// memory is looked after from the first moment.
[[gnu::constructor(101)]] void lookAfterMemory() {
    gDefaultTerminate = std::set_terminate(onTerminate);
    gReserveHeld = holdMemoryReserve();
    if (gReserveHeld) std::set_new_handler(onMemoryExhausted);
}

}  // namespace

int main(int argc, char** argv) {
    if (!gReserveHeld) {
        sayMemoryRanOut();
        return 1;
    }
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        sayMemoryRanOut();
        return 1;
    }
}
