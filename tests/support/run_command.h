// Runs a helper command (tmux, xdotool, stty, the game itself) as the
// display tests need it: without a shell, standard input from /dev/null,
// standard error thrown away, standard output collected, every signal
// delivered as a fresh process expects, and a few environment variables set
// or removed for it alone.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runcommand {

struct RunResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
};

// An environment variable with its value, or to be removed (std::nullopt).
using Setting = std::pair<std::string, std::optional<std::string>>;

inline RunResult run(const std::vector<std::string>& args, const std::vector<Setting>& environment = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(fds[1], 1);
        dup2(null, 2);
        close(fds[0]);
        close(fds[1]);
        // A test process may block signals (the window display does); the
        // command gets them all back.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    RunResult result;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace runcommand
