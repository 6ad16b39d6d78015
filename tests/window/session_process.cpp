// The child processes of the window tests' sessions.
#include "window/session_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/patience.h"

namespace sessionprocess {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using patience::patient;

void exec(const std::vector<std::string>& args) {
    // The signal mask is inherited through fork and kept across execvp, so it has to be emptied
    // here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit ends the child without running the exit handlers or
    // flushing the stdio buffers copied from the parent.
    _exit(127);
}

void quiet() {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
}

Started waitUntilReady(pid_t& pid, const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + patient(limit);
    for (;;) {
        // Asked before the deadline is looked at, so even a zero limit gets one check.
        if (ready()) return Started::Ready;
        int status = 0;
        // The guard matters because waitpid with -1 would reap whichever child ended first.
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return Started::Ended;
        }
        if (Clock::now() >= end) return Started::TimedOut;
        std::this_thread::sleep_for(50ms);
    }
}

GameProcess::GameProcess(std::vector<std::string> arguments, const std::function<void()>& setUp) {
    char path[] = "/tmp/amori-game-XXXXXX";
    // mkstemp fills in the path and creates the file, so the child can open it without O_CREAT.
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    errorsPath_ = path;
    pid_ = fork();
    if (pid_ == 0) {
        int null = open("/dev/null", O_RDWR);
        int errors = open(errorsPath_.c_str(), O_WRONLY | O_TRUNC);
        dup2(null, 0);
        dup2(null, 1);
        dup2(errors, 2);
        // Runs after the redirections, so anything it writes to standard error lands in the errors
        // file.
        setUp();
        const char* other = std::getenv("AMORI_WINDOW_GAME");
        arguments.insert(arguments.begin(), other != nullptr && *other != '\0' ? other : AMORI_BINARY);
        exec(arguments);
    }
}

GameProcess::~GameProcess() {
    // A status of 0 or more means waitExit has reaped the child, and its pid may by now belong to
    // another process.
    if (status_ < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (!errorsPath_.empty()) unlink(errorsPath_.c_str());
}

int GameProcess::waitExit(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so later calls answer from the stored status.
    if (status_ >= 0) return status_;
    // Looked at once at least: with no limit, whether it has ended now.
    const auto end = Clock::now() + patient(limit);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            killedBy_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            // Exit status 3 gives 3 with killedBy_ 0; death by signal 9 gives 137 with killedBy_
            // 9.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (Clock::now() >= end) return -1;
        std::this_thread::sleep_for(10ms);
    }
}

std::string GameProcess::errors() const {
    std::ifstream in(errorsPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace sessionprocess
