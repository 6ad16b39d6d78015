// What the window tests' sessions share, on X11 (xvfb_session) and on
// Wayland (wayland_session): the programs they start as child processes (a
// server, a window manager or a compositor, and the game), a wait for such
// a server to be ready that gives up when it ends, and the game as a child
// with its standard error kept and its end waited for.
//
// Invariants: every child starts with every signal delivered again, as a
// fresh process expects (the window display, used in this process by some
// tests, blocks the ending ones); every wait polls, its limit the time a
// quiet machine needs times the tests' patience (support/patience.h); a
// game not seen to end is killed and reaped with its process object.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sessionprocess {

// In a forked child: runs the program, searched on PATH, with every signal
// delivered again; status 127 where it cannot be run.
[[noreturn]] void exec(const std::vector<std::string>& args);

// In a forked child: standard input, output and error on /dev/null, for a
// server or a window manager, which has nothing to read and nothing to say.
void quiet();

// How a server's start went.
enum class Started { Ready, Ended, TimedOut };

// Polls until `ready` holds, the child `pid` ends (reaped; pid becomes -1)
// or the patient limit passes.
Started waitUntilReady(pid_t& pid, const std::function<bool()>& ready, std::chrono::milliseconds limit);

// The game as a child: the program built with the tests, or the one that
// AMORI_WINDOW_GAME names (an older build, to see a test fail before a
// fix), with the arguments given, standard input and output on /dev/null
// and standard error kept in a file; `setUp` runs in the child just before
// the program, to give it its environment.
class GameProcess {
public:
    GameProcess(std::vector<std::string> arguments, const std::function<void()>& setUp);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status (128 + n for death by signal n), or -1 on time out;
    // with no limit, whether it has ended now.
    int waitExit(std::chrono::milliseconds limit);
    // Death by signal: the signal, or 0.
    int killedBy() const { return killedBy_; }
    // What it wrote on standard error.
    std::string errors() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    int killedBy_ = 0;
    std::string errorsPath_;
};

}  // namespace sessionprocess
