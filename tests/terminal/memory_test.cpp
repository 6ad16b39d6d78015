// Memory short at start: the built program under a limit on its address
// space (as `ulimit -v` sets), swept in steps across the edge where the game
// just starts. Each run ends one of three ways: the game starts (its first
// question shows; a SIGTERM then ends it), or the program says it ran out of
// memory, in one line that stays on the terminal once the alternate screen
// is left, with status 1; or, below what the system's loader needs to load
// the program and its libraries at all, the loader refuses with status 127
// before the program's first instruction, which nothing in the program can
// change. Never a signal, an abort or
// another message. Not under AddressSanitizer, whose shadow memory needs
// more address space than any limit here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/tmux_session.h"

namespace {

using namespace std::chrono_literals;

struct Outcome {
    int status = 0;  // the wait status
    bool started = false;
    std::string written;  // everything the program wrote to the terminal
    long peakKilobytes = 0;  // VmPeak once started
};

long peakOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmPeak:", 0) == 0) return std::atol(line.c_str() + 7);
    return 0;
}

// The program on a fresh 80 x 25 pseudo-terminal, its address space limited
// to `kilobytes` (0: no limit); ended by SIGTERM once its first question shows.
Outcome runUnder(long kilobytes, const char* lang) {
    Outcome run;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "tmux-256color", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANGUAGE");
        setenv("LANG", lang, 1);
        if (kilobytes > 0) {
            rlimit limit{static_cast<rlim_t>(kilobytes) * 1024, static_cast<rlim_t>(kilobytes) * 1024};
            setrlimit(RLIMIT_AS, &limit);
        }
        execl(AMORI_BINARY, AMORI_BINARY, "--terminal", static_cast<char*>(nullptr));
        _exit(99);
    }
    const auto until = tmuxtest::Clock::now() + 10s;
    bool ended = false, killed = false;
    for (int quiet = 0; quiet < 3 && tmuxtest::Clock::now() < until;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                run.written.append(buffer, static_cast<std::size_t>(n));
                quiet = 0;
                continue;
            }
        }
        if (!run.started && run.written.find("Quanti uomini") != std::string::npos) {
            run.started = true;
            run.peakKilobytes = peakOf(pid);
            kill(pid, SIGTERM);
            killed = true;
        }
        if (!ended) ended = waitpid(pid, &run.status, WNOHANG) == pid;
        if (ended) ++quiet;
    }
    if (!ended) {
        if (!killed) kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
    }
    close(master);
    return run;
}

std::string describe(const Outcome& run) {
    std::ostringstream out;
    if (WIFEXITED(run.status)) out << "status " << WEXITSTATUS(run.status);
    if (WIFSIGNALED(run.status)) out << "signal " << WTERMSIG(run.status);
    out << (run.started ? ", started" : "") << ", wrote: ";
    const std::string tail = run.written.size() > 300 ? run.written.substr(run.written.size() - 300) : run.written;
    for (char c : tail) out << (c == '\x1b' ? std::string("\\e") : std::string(1, c));
    return out.str();
}

// Checks one run's ending; returns 'S' (started), 'M' (out of memory) or 'L' (the loader).
char expectOneOfTheThreeEnds(const Outcome& run, const std::string& outOfMemory, long kilobytes) {
    SCOPED_TRACE("limit " + std::to_string(kilobytes) + " KB: " + describe(run));
    if (run.started) {
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM);
        return 'S';
    }
    EXPECT_TRUE(WIFEXITED(run.status)) << "ended by a signal";
    if (!WIFEXITED(run.status)) return '?';
    // The loader's own words vary with where it ran short ("error while
    // loading shared libraries", "out of memory", a glibc fatal error); its
    // status does not, and the game's terminal was never taken.
    if (WEXITSTATUS(run.status) == 127) {
        EXPECT_EQ(run.written.find("\x1b["), std::string::npos);
        return 'L';
    }
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    // The line is the last thing written, after the alternate screen (if it
    // was taken) was left, and it is the only line.
    const std::size_t line = run.written.rfind(outOfMemory);
    EXPECT_NE(line, std::string::npos);
    if (line == std::string::npos) return '?';
    EXPECT_EQ(line + outOfMemory.size(), run.written.size());
    const std::size_t left = run.written.rfind("\x1b[?1049l");
    if (run.written.find("\x1b[?1049h") != std::string::npos) {
        EXPECT_LT(left, line);
    }
    EXPECT_EQ(run.written.find('\n'), run.written.size() - 1);
    return 'M';
}

struct Sweep {
    const char* lang;
    const char* line;  // what the program says, as the terminal shows it
};

void PrintTo(const Sweep& s, std::ostream* out) { *out << "LANG=" << s.lang; }

class MemoryShort : public ::testing::TestWithParam<Sweep> {};

TEST_P(MemoryShort, AtStartSaysSoInOneLineThatStaysAndNeverAborts) {
    if (tmuxtest::kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than any limit here";
    const Sweep& sweep = GetParam();
    const Outcome unlimited = runUnder(0, sweep.lang);
    ASSERT_TRUE(unlimited.started) << describe(unlimited);
    ASSERT_GT(unlimited.peakKilobytes, 0);
    // From 3 MB below the program's own peak to 1 MB above, in 64 KB steps:
    // the loader's edge, the out-of-memory stretch and the starts.
    std::string ends;
    for (long kb = unlimited.peakKilobytes - 3072; kb <= unlimited.peakKilobytes + 1024; kb += 64)
        ends += expectOneOfTheThreeEnds(runUnder(kb, sweep.lang), sweep.line, kb);
    std::cout << "peak " << unlimited.peakKilobytes << " KB; from " << unlimited.peakKilobytes - 3072
              << " KB in 64 KB steps (L loader, M out of memory, S started): " << ends << "\n";
    EXPECT_NE(ends.find('M'), std::string::npos) << "no limit made memory short: " << ends;
    EXPECT_EQ(ends.back(), 'S') << ends;
    // Once it starts, more memory never makes it fail again.
    EXPECT_EQ(ends.find_first_not_of('S', ends.find('S')), std::string::npos) << ends;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MemoryShort,
    ::testing::Values(Sweep{"C", "amoricompatibilimetro: out of memory\r\n"},
                      Sweep{"it_IT.UTF-8", "amoricompatibilimetro: memoria esaurita\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.lang[0] == 'C' ? "English" : "Italian"); });

}  // namespace
