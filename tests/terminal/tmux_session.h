// The built program in a detached tmux session of its own: a private tmux
// server per session (its own socket name), a wrapper script that records
// the terminal modes before and after, the program's pid and exit status,
// and stays alive afterwards so the restored terminal can be looked at (or
// runs a few commands of the shell's there first, when asked); the pane's
// own flags are read before the program starts, to compare afterwards; on
// request it records every byte written to the terminal from the start, and
// runs the program as a job of a shell with job control (stop, then fg).
// Screens are read with capture-pane and parsed into cells with their
// foreground colour. Keys go in with send-keys, one at a time; callers wait
// for the screen (or the bytes written) to show a key's effect before
// sending the next, since the game throws away keys typed ahead.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tmuxtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Whether the program under test was built with AddressSanitizer, whose own
// handlers take SIGSEGV, SIGBUS and SIGFPE (after the game has given the
// terminal back), report, and exit with status 1.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The status the wrapper script reports for a program ended by signal sig.
inline int statusAfterSignal(int sig) {
    if (kSanitized && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE)) return 1;
    return 128 + sig;
}

using RunResult = runcommand::RunResult;

// Runs a command without a shell, standard input from /dev/null, in a UTF-8
// locale and outside any tmux the tests themselves run in; returns its exit
// status and standard output.
inline RunResult run(const std::vector<std::string>& args) {
    return runcommand::run(args, {{"LC_ALL", "C.UTF-8"}, {"TMUX", std::nullopt}});
}

inline bool haveTmux() { return run({"tmux", "-V"}).status == 0; }

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at s[i], advancing i; 0xFFFD for a bad byte.
inline char32_t nextUtf8(const std::string& s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (more < 0) return 0xFFFD;
    char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 0; k < more; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

struct ScreenCell {
    char32_t ch = U' ';
    int fg = -1;  // 0..255 as the terminal numbers them, -1 for the default
    bool bold = false;
};

// A captured pane: rows and columns from 1, as on screen.
struct Screen {
    int width = 0;
    std::vector<std::vector<ScreenCell>> rows;

    const ScreenCell& at(int row, int column) const { return rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]; }
    // Columns first..last of a row, as UTF-8.
    std::string text(int row, int first, int last) const {
        std::string out;
        for (int c = first; c <= last; ++c) appendUtf8(out, at(row, c).ch);
        return out;
    }
    std::string line(int row) const {
        std::string s = text(row, 1, width);
        return s.erase(s.find_last_not_of(' ') + 1);
    }
    bool contains(const std::string& utf8) const {
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
            if (line(r).find(utf8) != std::string::npos) return true;
        return false;
    }
    // Every non-blank cell of columns first..last has this foreground colour.
    bool colouredAs(int row, int first, int last, int fg) const {
        for (int c = first; c <= last; ++c)
            if (at(row, c).ch != U' ' && at(row, c).fg != fg) return false;
        return true;
    }
};

// Parses capture-pane -p -e output: text with SGR sequences.
inline Screen parseCapture(const std::string& captured, int width, int height) {
    Screen screen;
    screen.width = width;
    screen.rows.assign(static_cast<std::size_t>(height), std::vector<ScreenCell>(static_cast<std::size_t>(width)));
    int row = 0, column = 0, fg = -1;
    bool bold = false;
    std::size_t i = 0;
    while (i < captured.size() && row < height) {
        char c = captured[i];
        if (c == '\n') {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
            std::size_t end = captured.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) break;
            if (captured[end] == 'm') {
                std::vector<int> params;
                std::stringstream ps(captured.substr(i + 2, end - i - 2));
                std::string p;
                while (std::getline(ps, p, ';')) params.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
                if (params.empty()) params.push_back(0);
                for (std::size_t k = 0; k < params.size(); ++k) {
                    int v = params[k];
                    if (v == 0) { fg = -1; bold = false; }
                    else if (v == 1) bold = true;
                    else if (v == 22) bold = false;
                    else if (v >= 30 && v <= 37) fg = v - 30;
                    else if (v >= 90 && v <= 97) fg = v - 90 + 8;
                    else if (v == 39) fg = -1;
                    else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                        if (v == 38) fg = params[k + 2];
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        char32_t ch = nextUtf8(captured, i);
        if (column < width)
            screen.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = ScreenCell{ch, fg, bold};
        ++column;
    }
    return screen;
}

// The pane's modes that a program may change and must give back, as tmux
// reports them: the scroll region's first and last rows (0-based), cursor
// keys in application mode, keypad mode, insert mode, origin mode, autowrap,
// the alternate screen, the cursor shown, and mouse reporting.
inline constexpr const char* kPaneFlags =
    "#{scroll_region_upper} #{scroll_region_lower} #{keypad_cursor_flag} #{keypad_flag} #{insert_flag} "
    "#{origin_flag} #{wrap_flag} #{alternate_on} #{cursor_flag} #{mouse_any_flag}";

// The same flags as a shell leaves them in a pane of `rows` rows: the whole
// pane as the region, autowrap on, the cursor shown, everything else off.
inline std::string shellPaneFlags(int rows) { return "0 " + std::to_string(rows - 1) + " 0 0 0 0 1 0 1 0"; }

struct Options {
    int columns = 80;
    int rows = 25;
    std::string term = "tmux-256color";
    std::string redirections;  // appended to the program's command line
    std::string setup;         // shell commands run on the terminal just before the program
    // Everything written to the terminal is recorded from before the first
    // mark on (see written()).
    bool recordFromStart = false;
    // Shell commands run on the terminal after the program has ended, once
    // then() is called (the shell's own output, seen after a game).
    std::string afterwards;
    // The program runs as a job of a shell with job control: once it stops,
    // the shell takes the terminal back, records its modes in "stopped",
    // prints STOPPED-MARK, and brings the job back to the foreground (fg)
    // or lets it go on in the background (bg) when resume() is called.
    bool jobControl = false;
};

class Session {
public:
    explicit Session(const Options& options = {}) : options_(options) {
        static int counter = 0;
        socket_ = "amori-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        char pattern[] = "/tmp/amori-terminal-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::ofstream config(dir_ / "tmux.conf");
        config << "set -g status off\n"  // every row of the window is the pane's
               << "set -g default-size " << options.columns << "x" << options.rows << "\n";
        config.close();
        std::ofstream script(dir_ / "run.sh");
        script << "cd " << quoted(dir_.string()) << "\n"
               << "ulimit -c 0\n"
               << "unset LINES COLUMNS\n"
               // tmux may size the pane a moment after starting it
               << "n=0; while [ \"$(stty size)\" != '" << options.rows << " " << options.columns
               << "' ] && [ $n -lt 100 ]; do sleep 0.02; n=$((n+1)); done\n"
               << "while [ " << (options.recordFromStart ? "! -e recording" : "-n ''") << " ]; do sleep 0.01; done\n"
               << (options.jobControl ? "set -m\n" : "")
               << "stty -g > before\n"
               << "printf 'BEFORE-MARK\\n'\n"
               << options.setup << "\n"
               // the test reads the pane's flags, then lets the program start
               << ": > ready; while [ ! -e go ]; do sleep 0.01; done\n"
               << "TERM=" << quoted(options.term) << " sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' "
               << quoted(AMORI_BINARY) << " " << options.redirections << " 2> err\n"
               << "s=$?\n"
               // 128 + SIGTSTP: the job stopped
               << "while [ -n " << quoted(options.jobControl ? "yes" : "") << " ] && [ $s -gt 128 ] && [ \"$(kill -l $s)\" = TSTP ]; do\n"
               << "  stty -g > stopped; printf 'STOPPED-MARK\\n'\n"
               << "  while [ ! -e resume ]; do sleep 0.01; done; how=$(cat resume); rm -f resume\n"
               // bg: running in the background, until it stops again
               << "  if [ \"$how\" = bg ]; then\n"
               << "    bg > /dev/null; printf 'BACKGROUND-MARK\\n'\n"
               << "    jobs > jobs; while ! grep -q Stopped jobs; do sleep 0.01; jobs > jobs; done\n"
               << "  else\n"
               << "    fg > /dev/null; s=$?\n"
               << "  fi\n"
               << "done\n"
               << "stty -g > after\n"
               << "printf 'AFTER-MARK\\n'\n"
               << "echo $s > status.tmp && mv status.tmp status\n";
        if (!options.afterwards.empty())
            script << "while [ ! -e then ]; do sleep 0.01; done\n" << options.afterwards << "\n: > done\n";
        script << "exec sleep 600\n";
        script.close();
        tmux({"new-session", "-d", "-x", std::to_string(options.columns), "-y", std::to_string(options.rows), "-s",
              "game", "sh " + quoted((dir_ / "run.sh").string())});
        if (options.recordFromStart) {
            record();
            std::ofstream(dir_ / "recording").close();
        }
        const auto until = Clock::now() + 10s;
        while (!std::filesystem::exists(dir_ / "ready") && Clock::now() < until) std::this_thread::sleep_for(10ms);
        flagsBefore_ = paneFlags();
        std::ofstream(dir_ / "go").close();
    }
    ~Session() {
        // The server leaves its socket behind; remove it too.
        std::string socketPath = tmux({"display-message", "-p", "#{socket_path}"}).out;
        while (!socketPath.empty() && socketPath.back() == '\n') socketPath.pop_back();
        tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        if (socketPath.find("amori-test-") != std::string::npos) std::filesystem::remove(socketPath, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    RunResult tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"tmux", "-L", socket_, "-f", (dir_ / "tmux.conf").string()});
        return run(args);
    }

    // One key by its tmux name ("Up", "F11", "M-q", "C-c", "BSpace", "1").
    void key(const std::string& name) const { tmux({"send-keys", "-t", "game", name}); }
    // Characters typed as they are (UTF-8).
    void type(const std::string& utf8) const { tmux({"send-keys", "-t", "game", "-l", utf8}); }

    Screen screen() const {
        auto captured = tmux({"capture-pane", "-p", "-e", "-N", "-t", "game"}).out;
        return parseCapture(captured, width(), height());
    }
    int width() const { return std::atoi(display("#{pane_width}").c_str()); }
    int height() const { return std::atoi(display("#{pane_height}").c_str()); }
    std::string display(const std::string& format) const {
        std::string s = tmux({"display-message", "-p", "-t", "game", format}).out;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

    // Polls the screen until the test holds; false after the timeout.
    bool waitFor(const std::function<bool(const Screen&)>& test, std::chrono::milliseconds timeout = 5000ms) const {
        auto until = Clock::now() + timeout;
        do {
            if (test(screen())) return true;
            std::this_thread::sleep_for(15ms);
        } while (Clock::now() < until);
        return false;
    }
    bool waitForText(const std::string& utf8, std::chrono::milliseconds timeout = 5000ms) const {
        return waitFor([&](const Screen& s) { return s.contains(utf8); }, timeout);
    }

    // The program's exit status once it has ended (128 + n after signal n); -1 while it runs.
    int waitExit(std::chrono::milliseconds timeout = 5000ms) const {
        // Looked at once at least: with no timeout, whether it has ended now.
        auto until = Clock::now() + timeout;
        for (;;) {
            if (std::filesystem::exists(dir_ / "status")) return std::atoi(readFile(dir_ / "status").c_str());
            if (Clock::now() >= until) return -1;
            std::this_thread::sleep_for(20ms);
        }
    }
    pid_t programPid(std::chrono::milliseconds timeout = 5000ms) const {
        auto until = Clock::now() + timeout;
        while (Clock::now() < until) {
            std::string pid = readFile(dir_ / "pid");
            if (!pid.empty() && pid.back() == '\n') return static_cast<pid_t>(std::atoi(pid.c_str()));
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    // What the program wrote on standard error.
    std::string errors() const { return readFile(dir_ / "err"); }
    std::string file(const std::string& name) const { return readFile(dir_ / name); }
    std::filesystem::path dir() const { return dir_; }
    bool modesRestored() const { return !file("before").empty() && file("before") == file("after"); }
    // The pane's flags (kPaneFlags) now, and as they were just before the program started.
    std::string paneFlags() const { return display(kPaneFlags); }
    const std::string& flagsBefore() const { return flagsBefore_; }
    // Runs Options::afterwards on the terminal once the program has ended;
    // false if they did not finish in time.
    bool then(std::chrono::milliseconds timeout = 5000ms) const {
        std::ofstream(dir_ / "then").close();
        auto until = Clock::now() + timeout;
        while (!std::filesystem::exists(dir_ / "done")) {
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Everything the program writes to the terminal from now on goes to a file.
    void record() const { tmux({"pipe-pane", "-o", "-t", "game", "cat >> " + quoted((dir_ / "written").string())}); }
    void stopRecording() const { tmux({"pipe-pane", "-t", "game"}); }
    std::string written() const { return file("written"); }
    // Waits until the program has written more than `size` bytes since the
    // recording began: the sign that it has taken in a key that changes nothing visible.
    bool waitForWrite(std::size_t size, std::chrono::milliseconds timeout = 3000ms) const {
        auto until = Clock::now() + timeout;
        do {
            if (written().size() > size) return true;
            std::this_thread::sleep_for(15ms);
        } while (Clock::now() < until);
        return false;
    }
    // Waits until the program has written nothing for `quiet`: whatever it
    // took in has been dealt with.
    bool waitForQuiet(std::chrono::milliseconds quiet = 250ms, std::chrono::milliseconds timeout = 5000ms) const {
        auto until = Clock::now() + timeout;
        std::size_t size = written().size();
        auto since = Clock::now();
        while (Clock::now() < until) {
            std::this_thread::sleep_for(15ms);
            std::size_t now = written().size();
            if (now != size) {
                size = now;
                since = Clock::now();
            } else if (Clock::now() - since >= quiet) {
                return true;
            }
        }
        return false;
    }
    // Brings the stopped job back to the foreground (fg), or lets it run in
    // the background (bg), with Options::jobControl.
    void resume(const char* how = "fg") const { std::ofstream(dir_ / "resume") << how; }
    // The program's terminal device, to change its modes or write to it behind the program's back.
    std::string paneTty() const { return display("#{pane_tty}"); }

private:
    Options options_;
    std::string flagsBefore_;
    std::string socket_;
    std::filesystem::path dir_;
};

// Skips the calling test when tmux is missing.
#define SKIP_WITHOUT_TMUX()                                         \
    do {                                                            \
        if (!::tmuxtest::haveTmux()) GTEST_SKIP() << "tmux is not installed"; \
    } while (0)

}  // namespace tmuxtest
