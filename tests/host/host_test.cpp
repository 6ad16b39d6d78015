// The host's POSIX half through its neutral header: the clock follows the
// time zone, standard error is quiet only while asked, an end request is
// recorded and wakes the game, and ending as asked ends the process by
// that very signal even while the watcher holds it blocked. The table of
// default actions is the system's, once each, in number order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "host/host.h"
#include "host/posix/signal_defaults.h"

namespace {

// Runs `child` in a forked process and gives back its wait status.
template <typename F>
int inChild(F child) {
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(HostClock, FollowsTheTimeZone) {
    // The expected time of day, worked from the seconds since the epoch and
    // the zone's offset: UTC, three hours east, five and a half west.
    struct Zone {
        const char* tz;
        long offsetSeconds;
    };
    for (const Zone zone : {Zone{"UTC0", 0}, Zone{"EAST-3", 3 * 3600}, Zone{"WEST+5:30", -(5 * 3600 + 1800)}}) {
        SCOPED_TRACE(zone.tz);
        setenv("TZ", zone.tz, 1);
        tzset();
        const long before = static_cast<long>(std::time(nullptr));
        const long centiseconds = localCentisecondsSinceMidnight();
        const long after = static_cast<long>(std::time(nullptr));
        ASSERT_GE(centiseconds, 0);
        ASSERT_LT(centiseconds, 8'640'000);
        const long day = 86'400;
        const long low = (((before + zone.offsetSeconds) % day) + day) % day * 100;
        const long high = (((after + zone.offsetSeconds) % day) + day) % day * 100 + 99;
        if (low <= high) {  // midnight did not pass meanwhile
            EXPECT_TRUE(centiseconds >= low && centiseconds <= high) << centiseconds << " not in " << low << ".." << high;
        }
    }
    unsetenv("TZ");
    tzset();
}

TEST(HostQuietStandardError, QuietOnlyWhileItLasts) {
    char path[] = "/tmp/amori_host_stderr_XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    ASSERT_EQ(write(STDERR_FILENO, "a", 1), 1);
    {
        QuietStandardError quiet;
        ASSERT_EQ(write(STDERR_FILENO, "b", 1), 1);
        std::fputs("c", stderr);
        std::fflush(stderr);
    }
    ASSERT_EQ(write(STDERR_FILENO, "d", 1), 1);
    dup2(saved, STDERR_FILENO);
    close(saved);
    char text[16] = {};
    const ssize_t got = pread(file, text, sizeof text - 1, 0);
    close(file);
    unlink(path);
    EXPECT_EQ(std::string(text, got > 0 ? static_cast<std::size_t>(got) : 0u), "ad");
}

namespace {

std::atomic<int> gWoken{0};
void countWake() { gWoken.fetch_add(1); }

}  // namespace

TEST(HostEndRequests, TheFirstSignalIsRecordedAndWakesTheGame) {
    const int status = inChild([] {
        catchEndRequests();
        setEndRequestWake(countWake);
        if (firstEndRequest() != 0) _exit(2);
        kill(getpid(), SIGUSR1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (gWoken.load() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(getpid(), SIGTERM);  // a later request does not replace the first
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        _exit(gWoken.load() >= 1 && firstEndRequest() == SIGUSR1 ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(HostEndRequests, EndingAsAskedEndsByThatSignalThoughItIsBlocked) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR2}) {
        SCOPED_TRACE(sig);
        const int status = inChild([sig] {
            catchEndRequests();
            endAsAsked(sig);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
    }
}

TEST(HostSignalTable, EachStandardSignalOnceInNumberOrder) {
    int previous = 0;
    for (const SignalAction& s : kStandardSignals) {
        EXPECT_GT(s.signal, previous) << "after signal " << previous;
        previous = s.signal;
    }
    // Linux numbers its standard signals 1 to 31, every one a signal.
    EXPECT_EQ(kStandardSignals.front().signal, 1);
    EXPECT_EQ(kStandardSignals.back().signal, 31);
    EXPECT_EQ(kStandardSignals.size(), 31u);
}
