// The real terminal, on ncursesw.
//
// Invariants: curses sets the terminal's modes, reads the keys, knows the
// terminal's strings and gives the terminal back; the grid itself is drawn
// by TerminalScreen, written straight to standard output, so that a scroll
// of the window is one terminal scroll and a few new cells whatever curses'
// own optimiser would make of it. Curses draws only a full clear (at open and
// after a resize) and the small-window notice, each time after the
// attributes were put back to normal, and leaves its window untouched
// otherwise, so reading a key never repaints. Keys are read without blocking
// and queued as PC key texts; waiting sleeps in poll() on standard input
// until input or a signal comes when a key is awaited, and until the
// deadline when the game watches the clock. The process-wide state below is what the
// signal handlers may touch: a flag for the signal that asks to end, the
// terminal modes to restore and a precomputed reset sequence, so that a
// crash restores the terminal with write() and tcsetattr() alone.
#include "terminal/terminal_platform.h"

#include <curses.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <exception>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "terminal/terminal_colours.h"
#include "display/cp437.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_terminfo.h"

namespace {

constexpr int kNeedRows = kRows;
constexpr int kNeedColumns = kColumns;
constexpr std::size_t kMaxQueuedKeys = 1024;

// Signals that ask the program to end: the game ends at its next wait, the
// terminal is restored, and the signal is raised again with its default action.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM,
                               SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM};
// Signals of a crash or an abort: the terminal is restored in the handler.
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS};

const char* capability(const char* name) {
    char* s = tigetstr(name);
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

volatile std::sig_atomic_t gPendingSignal = 0;
std::atomic<bool> gTaken{false};  // the terminal is in the game's modes
struct termios gSavedInput {};
struct termios gSavedOutput {};
bool gHaveSaved = false;
// Two reset sequences: the one in use, and the one rebuilt after a resize
// (the scroll region covers the whole terminal). A handler reads whichever
// gResetIndex names, never one being written.
struct ResetSequence {
    char bytes[512];
    std::size_t length;
};
ResetSequence gReset[2];
std::atomic<int> gResetIndex{0};
struct sigaction gPrevious[NSIG];
std::terminate_handler gPreviousTerminate = nullptr;

void onEndSignal(int sig) {
    if (gPendingSignal == 0) gPendingSignal = sig;
}

// The terminal modes as they were before the game; tcsetattr() alone, so a
// signal handler may call it.
void putModesBack(int when) {
    if (!gHaveSaved) return;
    tcsetattr(STDIN_FILENO, when, &gSavedInput);
    tcsetattr(STDOUT_FILENO, when, &gSavedOutput);
}

// Async-signal-safe: only write() and tcsetattr().
void emergencyRestore() {
    if (!gTaken.exchange(false)) return;
    const ResetSequence& reset = gReset[gResetIndex.load()];
    if (reset.length > 0) {
        ssize_t written = write(STDOUT_FILENO, reset.bytes, reset.length);
        (void)written;
    }
    putModesBack(TCSANOW);
}

void onCrashSignal(int sig, siginfo_t* info, void*) {
    emergencyRestore();
    sigaction(sig, &gPrevious[sig], nullptr);
    // Sent by kill() or raise() (abort() included): deliver it again to the
    // previous handler. A real fault happens again when the handler returns.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

// The one restore routine for every orderly way out; safe to call twice.
void restoreTerminal() {
    if (!gTaken.exchange(false)) return;
    // The grid was written behind curses' back: attributes back to normal, as
    // curses believes them, before it sends its own way out.
    if (const char* sgr0 = capability("sgr0")) {
        ssize_t written = write(STDOUT_FILENO, sgr0, std::strlen(sgr0));
        (void)written;
    }
    endwin();
    putModesBack(TCSADRAIN);
}

void restoreAtExit() { restoreTerminal(); }

void onTerminate() {
    restoreTerminal();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

void installSignalHandlers() {
    for (int sig : kEndSignals) {
        struct sigaction previous {};
        sigaction(sig, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // ignored by whoever started us: keep it so
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
    for (int sig : kCrashSignals) {
        struct sigaction action {};
        action.sa_sigaction = onCrashSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &gPrevious[sig]);
    }
}

bool isUtf8Codeset() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// The glyphs need a UTF-8 character type; the user's, else a built-in one.
bool useUtf8() {
    std::setlocale(LC_CTYPE, "");
    if (isUtf8Codeset()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) && isUtf8Codeset()) return true;
    }
    return false;
}

void appendReset(ResetSequence& reset, const char* s) {
    if (!s) return;
    std::size_t n = std::strlen(s);
    if (reset.length + n > sizeof reset.bytes) return;
    std::memcpy(reset.bytes + reset.length, s, n);
    reset.length += n;
}

// What endwin() would send, worked out now so a signal handler can send it.
void buildResetSequence(int lines) {
    const int next = gResetIndex.load() == 0 ? 1 : 0;
    ResetSequence& reset = gReset[next];
    reset.length = 0;
    if (const char* csr = capability("csr")) appendReset(reset, tiparm(csr, 0, lines - 1));
    appendReset(reset, capability("sgr0"));
    appendReset(reset, capability("cnorm"));
    appendReset(reset, capability("rmkx"));
    appendReset(reset, capability("rmcup"));
    gResetIndex.store(next);
}

std::string tooSmall(int columns, int rows) {
    return "the terminal is " + std::to_string(columns) + " x " + std::to_string(rows) + "; the game needs at least " +
           std::to_string(kNeedColumns) + " x " + std::to_string(kNeedRows);
}

std::string unknownType(const char* term) { return std::string("unknown terminal type \"") + term + "\""; }

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string text(const char* capabilityName) {
    const char* s = capability(capabilityName);
    return s ? s : "";
}

}  // namespace

TerminalPlatform::~TerminalPlatform() {
    close();
    if (curses_) {
        delscreen(curses_);
        curses_ = nullptr;
    }
}

bool TerminalPlatform::start(std::string& problem) {
    if (!isatty(STDIN_FILENO)) {
        problem = "standard input is not a terminal";
        return false;
    }
    if (!isatty(STDOUT_FILENO)) {
        problem = "standard output is not a terminal";
        return false;
    }
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        (size.ws_col < kNeedColumns || size.ws_row < kNeedRows)) {
        problem = tooSmall(size.ws_col, size.ws_row);
        return false;
    }
    if (!useUtf8()) {
        problem = "no UTF-8 locale available; the game draws its screens in UTF-8";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        problem = "TERM is not set, so the terminal type is unknown";
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &gSavedInput) == 0 && tcgetattr(STDOUT_FILENO, &gSavedOutput) == 0) gHaveSaved = true;
    erase_ = gHaveSaved && gSavedInput.c_cc[VERASE] != _POSIX_VDISABLE ? gSavedInput.c_cc[VERASE] : -1;

    // Before newterm: ncurses installs its own SIGINT and SIGTERM handlers,
    // which end the process, only for signals still at their default.
    installSignalHandlers();

    // The type is checked first on its own: a newterm that fails loses memory.
    if (!knownTerminalType(term, STDOUT_FILENO)) {
        problem = unknownType(term);
        return false;
    }
    use_tioctl(TRUE);  // the size comes from the terminal itself, over LINES and COLUMNS
    set_escdelay(25);
    curses_ = newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr) {
        problem = unknownType(term);
        return false;
    }
    set_term(curses_);
    if (capability("cup") == nullptr) {
        dropScreen();
        problem = std::string("the terminal type \"") + term + "\" cannot place the cursor";
        return false;
    }
    if (LINES < kNeedRows || COLS < kNeedColumns) {
        int rows = LINES, columns = COLS;
        dropScreen();
        problem = tooSmall(columns, rows);
        return false;
    }
    buildResetSequence(LINES);
    for (int code = 0; code < 256; ++code) {
        char32_t g = cp437Glyph(static_cast<std::uint8_t>(code));
        // A glyph this locale would not draw in one cell would shift the row.
        glyphs_[code] = wcwidth(static_cast<wchar_t>(g)) == 1 ? utf8(g) : "?";
    }
    caps_.cup = text("cup");
    caps_.csr = text("csr");
    caps_.ind = text("ind");
    caps_.indn = text("indn");
    caps_.el = text("el");
    caps_.setaf = text("setaf");
    caps_.setab = text("setab");
    caps_.sgr0 = text("sgr0");
    caps_.bold = text("bold");
    caps_.bce = tigetflag("bce") > 0;
    caps_.am = tigetflag("am") > 0;
    caps_.xenl = tigetflag("xenl") > 0;
    std::atexit(restoreAtExit);
    gPreviousTerminate = std::set_terminate(onTerminate);
    return true;
}

// Undoes newterm when the terminal is refused: newterm already set its modes.
void TerminalPlatform::dropScreen() {
    delscreen(curses_);
    curses_ = nullptr;
    putModesBack(TCSADRAIN);
}

void TerminalPlatform::open() {
    if (curses_ == nullptr || open_) return;
    set_term(curses_);
    gTaken = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    typeahead(-1);  // finish every update even with keys waiting
    leaveok(stdscr, TRUE);
    idlok(stdscr, FALSE);  // curses never scrolls: the grid is drawn by TerminalScreen
    scrollok(stdscr, FALSE);
    curs_set(0);
    set_escdelay(25);

    const bool colours = has_colors() && start_color() == OK && COLOR_PAIRS > 2 && !caps_.setaf.empty() &&
                         !caps_.setab.empty();
    caps_.colours = colours ? COLORS : 0;
    // Curses paints with two pairs of its own: black blanks for its clears,
    // light grey on black for the notice.
    short black = static_cast<short>(terminalBlack(caps_.colours));
    if (colours) {
        init_pair(1, black, black);
        init_pair(2, static_cast<short>(terminalColour(7, caps_.colours).index), black);
        notePair_ = 2;
    }
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, colours ? 1 : 0, nullptr);
    wbkgrnd(stdscr, &blank);

    open_ = true;
    wanted_ = Grid{};
    firstDraw_ = true;
    resized();
}

void TerminalPlatform::close() {
    restoreTerminal();
    open_ = false;
}

void TerminalPlatform::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; the next wait notices
        done += static_cast<std::size_t>(n);
    }
}

// The terminal changed size, or was just taken: curses clears it, then the
// whole grid is drawn anew where it now goes.
void TerminalPlatform::resized() {
    send(screen_.plain());
    werase(stdscr);
    tooSmall_ = LINES < kNeedRows || COLS < kNeedColumns;
    if (tooSmall_) {
        showNotice();
        return;
    }
    buildResetSequence(LINES);
    if (!firstDraw_) clearok(curscr, TRUE);  // the first update clears anyway
    firstDraw_ = false;
    wnoutrefresh(stdscr);
    doupdate();
    screen_.configure(caps_, LINES, COLS, (LINES - kNeedRows) / 2, (COLS - kNeedColumns) / 2, glyphs_);
    send(screen_.update(wanted_, 0));
}

void TerminalPlatform::showNotice() {
    static const char kNotice[] = "Window too small: please enlarge it to 80 x 25.";
    wattr_set(stdscr, A_NORMAL, notePair_, nullptr);
    mvwaddnstr(stdscr, 0, 0, kNotice, COLS);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalPlatform::present(const Grid& grid, int scrolledRows) {
    if (!open_) {
        wanted_ = grid;
        return;
    }
    collectInput();  // a pending resize changes where the grid goes
    wanted_ = grid;
    if (tooSmall_) return;
    send(screen_.update(grid, scrolledRows));
}

void TerminalPlatform::wait(Waiting what, int milliseconds) {
    if (gPendingSignal != 0) return;
    collectInput();
    if (what == Waiting::ForKey && !keys_.empty()) return;
    // Waiting for a key: until input or a signal, however long. Waiting for
    // the clock: until the deadline; input that comes meanwhile is queued and
    // the sleep goes on, so keys typed during a pause never make it spin.
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long deadline =
        what == Waiting::ForClock ? now.tv_sec * 1000LL + now.tv_nsec / 1000000 + std::max(milliseconds, 0) : -1;
    for (;;) {
        int timeout = -1;
        if (deadline >= 0) {
            clock_gettime(CLOCK_MONOTONIC, &now);
            long long left = deadline - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
            if (left <= 0) return;
            timeout = static_cast<int>(left);
        }
        struct pollfd in {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&in, 1, timeout);
        if (gPendingSignal != 0) return;
        // The terminal is gone: end as a hangup would, instead of spinning.
        if (ready > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            gPendingSignal = SIGHUP;
            return;
        }
        if (ready < 0 && errno != EINTR) return;
        if (ready < 0) return;  // a signal: a resize or a request to end, seen by the caller
        if (ready == 0) return;  // the deadline
        collectInput();
        if (what == Waiting::ForKey) return;
    }
}

bool TerminalPlatform::readKey(std::string& key) {
    collectInput();
    if (keys_.empty()) return false;
    key = std::move(keys_.front());
    keys_.pop_front();
    return true;
}

void TerminalPlatform::collectInput() {
    if (!open_) return;
    wint_t ch;
    int kind;
    while ((kind = wget_wch(stdscr, &ch)) != ERR) {
        if (kind == KEY_CODE_YES)
            takeKeyCode(static_cast<int>(ch));
        else
            takeChar(static_cast<unsigned>(ch));
    }
}

void TerminalPlatform::queue(std::string key) {
    if (!key.empty() && keys_.size() < kMaxQueuedKeys) keys_.push_back(std::move(key));
}

void TerminalPlatform::takeChar(unsigned ch) {
    if (ch != 27) {
        queue(keyTextForChar(ch, erase_));
        return;
    }
    // ESC alone, or the first code of Alt with a key or of an escape sequence
    // curses does not know: what a terminal sends together arrives together.
    wint_t next;
    int kind = wget_wch(stdscr, &next);
    if (kind == ERR) {
        queue("\x1b");
        return;
    }
    if (kind == KEY_CODE_YES) {  // Alt with a key curses knows: the key
        takeKeyCode(static_cast<int>(next));
        return;
    }
    if (next == 27) {
        queue("\x1b");
        takeChar(27);
        return;
    }
    if (next == '[' || next == 'O') {
        wint_t rest;
        kind = wget_wch(stdscr, &rest);
        if (kind == ERR) {
            queue(keyTextForAlt(next));
            return;
        }
        if (next == 'O' || kind == KEY_CODE_YES) return;  // SS3 and its one code: dropped
        // A control sequence: parameters and intermediates up to its final code.
        while (!(rest >= 0x40 && rest <= 0x7E)) {
            if (wget_wch(stdscr, &rest) != OK) return;
        }
        return;
    }
    queue(keyTextForAlt(next));
}

void TerminalPlatform::takeKeyCode(int key) {
    if (key == KEY_RESIZE) {
        resized();
        return;
    }
    std::string text = keyTextForCode(key);
    if (text.empty() && key > KEY_MAX) {
        if (const char* name = keyname(key)) text = keyTextForKeyName(name);
    }
    queue(std::move(text));
}

long TerminalPlatform::centisecondsSinceMidnight() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    return ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L + now.tv_nsec / 10000000L;
}

void TerminalPlatform::beep() {
    if (open_) ::beep();
}

int TerminalPlatform::pendingSignal() { return gPendingSignal; }

void TerminalPlatform::reraise(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}
