// The terminal is given back on the ways out that the game itself never
// takes: std::terminate, exit() without closing, abort(), a crash. A child
// process takes a pseudo-terminal, shows a grid, then leaves one way; the
// pseudo-terminal's modes must be as before and the last thing written must
// leave the alternate screen and show the cursor again.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>

#include "terminal/terminal_platform.h"
#include "terminal/tmux_session.h"

namespace {

enum class Leave { Close, Terminate, Exit, Abort, Crash };

struct Case {
    const char* name;
    Leave leave;
    int signal;  // the signal the child dies of, or 0 for an exit
    int status;  // the exit status when it exits
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name << ": ";
    if (c.signal)
        *out << "dies of signal " << c.signal;
    else
        *out << "exits with " << c.status;
}


[[noreturn]] void child(Leave leave) {
    setenv("TERM", "tmux-256color", 1);
    TerminalPlatform terminal;  // as in main: exit() does not destroy it
    Complaint refusal;
    if (!terminal.start(refusal)) _exit(90);
    terminal.open();
    Grid grid;
    grid.at(1, 1) = Cell{'X', 4};
    terminal.present(grid, 0);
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
    size.ws_row = 25;
    size.ws_col = 80;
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
        child(c.leave);
    }
    // Read everything the child writes until it has ended and gone quiet.
    std::string out;
    int status = 0;
    bool ended = false;
    for (int quiet = 0; quiet < 5;) {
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
}

INSTANTIATE_TEST_SUITE_P(Child, WaysOut,
                         ::testing::Values(Case{"Close", Leave::Close, 0, 0}, Case{"Terminate", Leave::Terminate, SIGABRT, 0},
                                           Case{"Exit", Leave::Exit, 0, 3}, Case{"Abort", Leave::Abort, SIGABRT, 0},
                                           Case{"Crash", Leave::Crash, SIGSEGV, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
