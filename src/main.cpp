// The program: takes the terminal, plays one game, gives the terminal back.
// Exit status 0 after ESC; 128 + n, by the signal itself, when signal n asked
// the game to end; 1 when the terminal cannot host the game or the game fails.
#include <cstdio>
#include <exception>
#include <string>

#include "game/driver.h"
#include "platform/terminal_platform.h"

int main() {
    TerminalPlatform terminal;
    std::string problem;
    if (!terminal.start(problem)) {
        std::fprintf(stderr, "amoricompatibilimetro: %s\n", problem.c_str());
        return 1;
    }
    int status = 0;
    try {
        status = runGame(terminal);
    } catch (const std::exception& e) {
        terminal.close();
        std::fprintf(stderr, "amoricompatibilimetro: %s\n", e.what());
        return 1;
    } catch (...) {
        terminal.close();
        std::fprintf(stderr, "amoricompatibilimetro: unexpected failure\n");
        return 1;
    }
    terminal.close();
    if (int sig = terminal.pendingSignal()) TerminalPlatform::reraise(sig);
    return status;
}
