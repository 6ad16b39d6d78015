// The terminal is given back on the ways out that the game itself never
// takes: std::terminate, exit() without closing, abort(), a crash, the
// terminal hanging up. A child process takes a pseudo-terminal, shows a grid
// (scrolled once, for some, so that a scroll region of the grid's own is
// set), then leaves one way; the pseudo-terminal's modes must be as before,
// the last scroll region set must be the whole screen, and the last thing
// written must leave the alternate screen and show the cursor again. When
// the terminal hangs up, the game ends of SIGHUP, promptly.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>

#include "host/posix/signal_defaults.h"
#include "terminal/terminal_display.h"
#include "terminal/tmux_session.h"

namespace {

enum class Leave { Close, Terminate, Exit, Abort, Crash, HangUp };

struct Case {
    const char* name;
    Leave leave;
    int signal;  // the signal the child dies of, or 0 for an exit
    int status;  // the exit status when it exits
    int columns = 80, rows = 25;
    bool scrolled = false;  // the grid scrolled once before the way out
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name << ": ";
    if (c.signal)
        *out << "dies of signal " << c.signal;
    else
        *out << "exits with " << c.status;
}


[[noreturn]] void child(Leave leave, bool scrolled) {
    setenv("TERM", "tmux-256color", 1);
    TerminalDisplay terminal;  // as in main: exit() does not destroy it
    Complaint refusal;
    if (!terminal.start(refusal)) _exit(90);
    terminal.open();
    Grid grid;
    grid.at(1, 1) = Cell{'X', 4};
    terminal.present(grid, 0);
    if (scrolled) {
        for (int row = 1; row < 24; ++row) grid.at(row, 1) = grid.at(row + 1, 1);
        grid.at(24, 1) = Cell{'Y', 4};
        terminal.present(grid, 1);
    }
    switch (leave) {
    case Leave::Close:
        terminal.close();
        _exit(0);
    case Leave::Terminate:
        std::terminate();
    case Leave::Exit:
        std::exit(3);
    case Leave::Abort:
        std::abort();
    case Leave::Crash:
        raise(SIGSEGV);
        _exit(91);
    case Leave::HangUp:
        // As the game waits: until a signal or the terminal's end asks it to end.
        for (int waits = 0; terminal.pendingSignal() == 0 && waits < 1000; ++waits) terminal.wait(Waiting::ForKey, 0);
        terminal.close();
        if (int sig = terminal.pendingSignal()) raiseWithDefaultAction(sig);
        _exit(93);
    }
    _exit(92);
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class WaysOut : public ::testing::TestWithParam<Case> {};

TEST_P(WaysOut, GiveTheTerminalBack) {
    const Case& c = GetParam();
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(c.rows);
    size.ws_col = static_cast<unsigned short>(c.columns);
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);

    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        child(c.leave, c.scrolled);
    }
    // Read everything the child writes until it has ended and gone quiet;
    // for a hangup, until the grid is shown, then the terminal goes away.
    std::string out;
    int status = 0;
    bool ended = false;
    bool hungUp = false;
    auto hangUpAt = tmuxtest::Clock::now();
    for (int quiet = 0; quiet < 5;) {
        if (c.leave == Leave::HangUp && !hungUp && out.find(c.scrolled ? "Y" : "X") != std::string::npos) {
            close(master);
            master = -1;
            hungUp = true;
            hangUpAt = tmuxtest::Clock::now();
        }
        if (hungUp) {
            if (!ended) ended = waitpid(pid, &status, 0) == pid;
            break;
        }
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                out.append(buffer, static_cast<std::size_t>(n));
                quiet = 0;
                continue;
            }
        }
        if (!ended) ended = waitpid(pid, &status, WNOHANG) == pid;
        if (ended) ++quiet;
    }
    if (hungUp) {
        EXPECT_LT(tmuxtest::Clock::now() - hangUpAt, std::chrono::seconds(5));
        close(slave);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGHUP);
        return;
    }
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    close(master);
    close(slave);

    // Under AddressSanitizer the sanitizer's own handler, to which the
    // game's passes a crash on, reports it and exits with status 1.
    if (c.leave == Leave::Crash && tmuxtest::kSanitized) {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
    } else if (c.signal) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
    EXPECT_TRUE(sameModes(before, after));
    auto last = [&](const char* s) { return out.rfind(s); };
    ASSERT_NE(last("\x1b[?1049h"), std::string::npos) << "the game never took the screen";
    EXPECT_NE(last("\x1b[?1049l"), std::string::npos);
    EXPECT_GT(last("\x1b[?1049l"), last("\x1b[?1049h"));
    EXPECT_GT(last("\x1b[?25h"), last("\x1b[?25l"));
    EXPECT_GT(last("\x1b[?1049l"), last("X"));  // the grid was shown before it was left
    // The last region set (csr of tmux-256color: ESC [ top ; bottom r) is the whole screen.
    const std::string whole = "\x1b[1;" + std::to_string(c.rows) + "r";
    ASSERT_NE(last(whole.c_str()), std::string::npos) << "the whole screen was never made the region";
    std::size_t lastRegion = std::string::npos;
    for (std::size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';')) ++end;
        if (end < out.size() && out[end] == 'r' && out.find(';', at) < end) lastRegion = at;
    }
    EXPECT_EQ(lastRegion, last(whole.c_str()));
    if (c.scrolled) {
        // The grid's own rows 1 to 24, where the grid stands.
        const int top = (c.rows - 25) / 2;
        const std::string grids = "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(top + 24) + "r";
        EXPECT_NE(out.find(grids), std::string::npos) << "the grid never scrolled";
    }
}

INSTANTIATE_TEST_SUITE_P(Child, WaysOut,
                         ::testing::Values(Case{"Close", Leave::Close, 0, 0}, Case{"Terminate", Leave::Terminate, SIGABRT, 0},
                                           Case{"Exit", Leave::Exit, 0, 3}, Case{"Abort", Leave::Abort, SIGABRT, 0},
                                           Case{"Crash", Leave::Crash, SIGSEGV, 0},
                                           Case{"CloseScrolled", Leave::Close, 0, 0, 80, 25, true},
                                           Case{"CloseScrolled100x30", Leave::Close, 0, 0, 100, 30, true},
                                           Case{"TerminateScrolled", Leave::Terminate, SIGABRT, 0, 80, 25, true},
                                           Case{"ExitScrolled100x30", Leave::Exit, 0, 3, 100, 30, true},
                                           Case{"AbortScrolled", Leave::Abort, SIGABRT, 0, 80, 25, true},
                                           Case{"CrashScrolled100x30", Leave::Crash, SIGSEGV, 0, 100, 30, true},
                                           Case{"HangUp", Leave::HangUp, SIGHUP, 0},
                                           Case{"HangUpScrolled100x30", Leave::HangUp, SIGHUP, 0, 100, 30, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
