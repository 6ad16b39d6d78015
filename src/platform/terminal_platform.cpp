// The real terminal, on ncursesw.
//
// Invariants: the curses screen holds, in the grid's 80 x 25 area (top left
// cell at top_, left_), exactly the cells of drawn_; present() brings it to
// the wanted grid by writing only the cells that differ, after scrolling the
// window rows when the console says the grid scrolled, so a scroll costs one
// terminal scroll and one new row. A blank (codes 0, 32, 255) replaces no
// other blank, since a blank shows no colour. Keys are read without
// blocking and queued as PC key texts; waiting sleeps in poll() on standard
// input a few milliseconds at a time. The process-wide state below is what
// the signal handlers may touch: a flag for the signal that asks to end, the
// terminal modes to restore and a precomputed reset sequence, so that a
// crash restores the terminal with write() and tcsetattr() alone.
#include "platform/terminal_platform.h"

#include <curses.h>

#include <array>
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

#include "platform/terminal_colours.h"
#include "platform/terminal_cp437.h"
#include "platform/terminal_keys.h"

namespace {

constexpr int kNeedRows = kRows;
constexpr int kNeedColumns = kColumns;
constexpr int kKeyWaitMs = 10;
constexpr int kClockWaitMs = 5;
constexpr std::size_t kMaxQueuedKeys = 1024;
constexpr int kBlankGap = 8;  // longest run of blanks painted over to join two changes

// Signals that ask the program to end: the game ends at its next wait, the
// terminal is restored, and the signal is raised again with its default action.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM,
                               SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM};
// Signals of a crash or an abort: the terminal is restored in the handler.
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS};

volatile std::sig_atomic_t gPendingSignal = 0;
std::atomic<bool> gTaken{false};  // the terminal is in the game's modes
struct termios gSavedInput {};
struct termios gSavedOutput {};
bool gHaveSaved = false;
char gReset[512];
std::size_t gResetLength = 0;
struct sigaction gPrevious[NSIG];
std::terminate_handler gPreviousTerminate = nullptr;

void onEndSignal(int sig) {
    if (gPendingSignal == 0) gPendingSignal = sig;
}

// Async-signal-safe: only write() and tcsetattr().
void emergencyRestore() {
    if (!gTaken.exchange(false)) return;
    if (gResetLength > 0) {
        ssize_t written = write(STDOUT_FILENO, gReset, gResetLength);
        (void)written;
    }
    if (gHaveSaved) {
        tcsetattr(STDIN_FILENO, TCSANOW, &gSavedInput);
        tcsetattr(STDOUT_FILENO, TCSANOW, &gSavedOutput);
    }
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
    endwin();
    if (gHaveSaved) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedInput);
        tcsetattr(STDOUT_FILENO, TCSADRAIN, &gSavedOutput);
    }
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

const char* capability(const char* name) {
    char* s = tigetstr(name);
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

void appendReset(const char* s) {
    if (!s) return;
    std::size_t n = std::strlen(s);
    if (gResetLength + n > sizeof gReset) return;
    std::memcpy(gReset + gResetLength, s, n);
    gResetLength += n;
}

// What endwin() would send, worked out now so a signal handler can send it.
void buildResetSequence(int lines) {
    gResetLength = 0;
    if (const char* csr = capability("csr")) appendReset(tiparm(csr, 0, lines - 1));
    appendReset(capability("sgr0"));
    appendReset(capability("cnorm"));
    appendReset(capability("rmkx"));
    appendReset(capability("rmcup"));
}

std::string sizeText(int columns, int rows) { return std::to_string(columns) + " x " + std::to_string(rows); }

bool blankCode(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }

// Two cells look the same: the same glyph in the same colour, or both blank,
// since a blank shows no colour.
bool sameLook(Cell a, Cell b) { return a == b || (blankCode(a.code) && blankCode(b.code)); }

}  // namespace

TerminalPlatform::~TerminalPlatform() {
    close();
    if (screen_) {
        delscreen(screen_);
        screen_ = nullptr;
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
        problem = "the terminal is " + sizeText(size.ws_col, size.ws_row) + "; the game needs at least " +
                  sizeText(kNeedColumns, kNeedRows);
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

    use_tioctl(TRUE);  // the size comes from the terminal itself, over LINES and COLUMNS
    set_escdelay(25);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        problem = std::string("unknown terminal type \"") + term + "\"";
        return false;
    }
    set_term(screen_);
    if (capability("cup") == nullptr) {
        dropScreen();
        problem = std::string("the terminal type \"") + term + "\" cannot place the cursor";
        return false;
    }
    if (LINES < kNeedRows || COLS < kNeedColumns) {
        int rows = LINES, columns = COLS;
        dropScreen();
        problem = "the terminal is " + sizeText(columns, rows) + "; the game needs at least " +
                  sizeText(kNeedColumns, kNeedRows);
        return false;
    }
    buildResetSequence(LINES);
    for (int code = 0; code < 256; ++code) {
        char32_t g = cp437Glyph(static_cast<std::uint8_t>(code));
        // A glyph this locale would not draw in one cell would shift the row.
        glyph_[code] = wcwidth(static_cast<wchar_t>(g)) == 1 ? static_cast<wchar_t>(g) : L'?';
    }
    std::atexit(restoreAtExit);
    gPreviousTerminate = std::set_terminate(onTerminate);
    return true;
}

// Undoes newterm when the terminal is refused: newterm already set its modes.
void TerminalPlatform::dropScreen() {
    delscreen(screen_);
    screen_ = nullptr;
    if (gHaveSaved) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedInput);
        tcsetattr(STDOUT_FILENO, TCSADRAIN, &gSavedOutput);
    }
}

void TerminalPlatform::open() {
    if (screen_ == nullptr || open_) return;
    set_term(screen_);
    gTaken = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    typeahead(-1);  // finish every update even with keys waiting
    leaveok(stdscr, TRUE);
    idlok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    curs_set(0);
    set_escdelay(25);

    const bool colours = has_colors() && start_color() == OK && COLOR_PAIRS > 16;
    for (int pc = 0; pc < 16; ++pc) {
        TerminalColour tc = terminalColour(pc, colours ? COLORS : 0);
        if (colours) init_pair(static_cast<short>(pc + 1), static_cast<short>(tc.index),
                               static_cast<short>(terminalBlack(COLORS)));
        pair_[pc] = colours ? static_cast<short>(pc + 1) : 0;
        attr_[pc] = tc.bold ? A_BOLD : A_NORMAL;
    }
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, pair_[0], nullptr);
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

void TerminalPlatform::resized() {
    werase(stdscr);
    drawn_ = Grid{};
    tooSmall_ = LINES < kNeedRows || COLS < kNeedColumns;
    if (tooSmall_) {
        showNotice();
        return;
    }
    top_ = (LINES - kNeedRows) / 2;
    left_ = (COLS - kNeedColumns) / 2;
    // The first update clears the terminal anyway; later ones follow a resize.
    if (!firstDraw_) clearok(curscr, TRUE);
    firstDraw_ = false;
    drawChanges();
}

void TerminalPlatform::showNotice() {
    static const char kNotice[] = "Window too small: please enlarge it to 80 x 25.";
    wattr_set(stdscr, static_cast<attr_t>(attr_[7]), pair_[7], nullptr);
    mvwaddnstr(stdscr, 0, 0, kNotice, COLS);
    wattr_set(stdscr, A_NORMAL, pair_[0], nullptr);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalPlatform::scrollShown(int rows) {
    scrollok(stdscr, TRUE);
    wsetscrreg(stdscr, top_, top_ + kWindowRows - 1);
    wscrl(stdscr, rows);
    wsetscrreg(stdscr, 0, LINES - 1);
    scrollok(stdscr, FALSE);
    for (int r = 1; r <= kWindowRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            drawn_.at(r, c) = r + rows <= kWindowRows ? drawn_.at(r + rows, c) : Cell{};
}

void TerminalPlatform::drawChanges() {
    for (int r = 1; r <= kRows; ++r) {
        // Which cells to write: those that look different, and short runs of
        // blanks between two of them, painted in the colour on their left, so
        // that curses writes the stretch in one colour instead of switching
        // colours for every unchanged blank it passes.
        std::array<bool, kColumns + 1> write{};
        std::array<int, kColumns + 1> colour{};
        for (int c = 1; c <= kColumns; ++c) {
            write[c] = !sameLook(wanted_.at(r, c), drawn_.at(r, c));
            colour[c] = wanted_.at(r, c).colour & 15;
        }
        for (int c = 1; c <= kColumns; ++c) {
            if (write[c] || c == 1 || !write[c - 1]) continue;
            int end = c;
            while (end <= kColumns && !write[end]) ++end;  // blanks or unchanged cells up to end
            if (end > kColumns || end - c > kBlankGap) continue;
            bool allBlank = true;
            for (int k = c; k < end; ++k) allBlank = allBlank && blankCode(wanted_.at(r, k).code);
            if (!allBlank) continue;
            for (int k = c; k < end; ++k) {
                write[k] = true;
                colour[k] = colour[c - 1];
            }
            c = end;
        }
        for (int c = 1; c <= kColumns; ++c) {
            if (!write[c]) continue;
            Cell want{wanted_.at(r, c).code, static_cast<std::uint8_t>(colour[c])};
            drawn_.at(r, c) = want;
            const wchar_t text[2] = {glyph_[want.code], 0};
            cchar_t cell;
            setcchar(&cell, text, static_cast<attr_t>(attr_[want.colour]), pair_[want.colour], nullptr);
            // The bottom right cell of the terminal reports an error on
            // terminals with automatic margins; curses still draws it.
            mvwadd_wch(stdscr, top_ + r - 1, left_ + c - 1, &cell);
        }
    }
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
    if (scrolledRows > 0 && scrolledRows < kWindowRows) scrollShown(scrolledRows);
    drawChanges();
}

void TerminalPlatform::wait(Waiting what) {
    if (!keys_.empty() || gPendingSignal != 0) return;
    collectInput();
    if (!keys_.empty()) return;
    struct pollfd in {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&in, 1, what == Waiting::ForKey ? kKeyWaitMs : kClockWaitMs);
    // The terminal is gone: end as a hangup would, instead of spinning.
    if (ready > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) && gPendingSignal == 0) gPendingSignal = SIGHUP;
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
