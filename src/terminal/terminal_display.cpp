// The real terminal, on ncursesw.
//
// Invariants: curses sets the terminal's modes, reads the keys, knows the
// terminal's strings and gives the terminal back; the grid itself is drawn
// by TerminalScreen, written straight to standard output, so that a scroll
// of rows 1 to 24 is one terminal scroll and a few new cells whatever curses'
// own optimiser would make of it. Curses draws only a full clear (at open,
// after a resize and after a stop) and the too-small notice, each time
// after the attributes were put back to normal, and leaves its screen
// untouched otherwise, so reading a key never repaints. Keys are read without
// blocking and queued as PC key texts, at most as many as the PC's keyboard
// buffer holds; waiting sleeps in ppoll() on standard input until input or a
// signal comes when a key is awaited, and until the deadline when the game
// watches the clock. Signals are seen here, as flags, never acted on in
// their handlers (terminal_signals.h).
#include "terminal/terminal_display.h"

#include <curses.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "pc/cp437.h"
#include "host/host.h"
#include "host/posix/signal_defaults.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_complaints.h"
#include "pc/key_bytes.h"
#include "pc/utf8.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_notice.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_terminfo.h"

namespace {

constexpr int kNeedRows = kRows;
constexpr int kNeedColumns = kColumns;

// The terminfo strings and flags the grid is drawn with.
struct StringCapability {
    const char* name;
    std::string TerminalCaps::*member;
};
constexpr StringCapability kStringCapabilities[] = {
    {"cup", &TerminalCaps::cup},     {"csr", &TerminalCaps::csr},     {"ind", &TerminalCaps::ind},
    {"indn", &TerminalCaps::indn},   {"el", &TerminalCaps::el},       {"setaf", &TerminalCaps::setaf},
    {"setab", &TerminalCaps::setab}, {"sgr0", &TerminalCaps::sgr0},   {"bold", &TerminalCaps::bold},
};
struct FlagCapability {
    const char* name;
    bool TerminalCaps::*member;
};
constexpr FlagCapability kFlagCapabilities[] = {
    {"bce", &TerminalCaps::bce}, {"am", &TerminalCaps::am}, {"xenl", &TerminalCaps::xenl}};

bool isUtf8Codeset() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// The locale the players chose for the character type: the first of
// LC_ALL, LC_CTYPE and LANG set; "" for none, C or POSIX.
std::string chosenCtype() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        if (std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0) return {};
        return value;
    }
    return {};
}

// The character set a locale's name gives ("ISO-8859-1" of
// "it_IT.ISO-8859-1@euro"), "" when it names none.
std::string codesetInName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return {};
    const std::string rest = name.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

bool namesUtf8(const std::string& set) {
    std::string plain;
    for (char c : set)
        if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain == "utf8";
}

// The glyphs need a UTF-8 character type: the players' own; with none chosen
// (or one this system lacks that says nothing against UTF-8), a built-in
// one. A locale in another character set is a terminal that would show
// the glyphs as garbage: its set is returned, for the refusal.
bool useUtf8(std::string& otherSet) {
    const std::string chosen = chosenCtype();
    const bool exists = std::setlocale(LC_CTYPE, "") != nullptr;
    if (isUtf8Codeset()) return true;
    if (!chosen.empty()) {
        const std::string set = exists ? std::string(nl_langinfo(CODESET)) : codesetInName(chosen);
        if (!set.empty() && !namesUtf8(set)) {
            otherSet = set;
            return false;
        }
    }
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) && isUtf8Codeset()) return true;
    }
    return false;
}

Complaint tooSmall(int columns, int rows) {
    return {&kTerminalTooSmall,
            {std::to_string(columns), std::to_string(rows), std::to_string(kNeedColumns), std::to_string(kNeedRows)}};
}

// A library call that failed for want of memory says so in its own way (no
// such locale, no such terminal type): memory is looked at before believing it.
Complaint unlessMemoryShort(Complaint refusal) {
    return memoryShort() ? Complaint{&kOutOfMemoryMessage, {}} : refusal;
}

long long nowMilliseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

bool inForeground() { return tcgetpgrp(STDOUT_FILENO) == getpgrp(); }

// Why the terminal cannot host the game, found without touching it; no
// message when nothing stands in the way. Sets the locale's character type
// to UTF-8.
Complaint refusalBeforeCurses() {
    if (!isatty(STDIN_FILENO)) return {&kInputNotTerminal, {}};
    if (!isatty(STDOUT_FILENO)) return {&kOutputNotTerminal, {}};
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return {&kTerminalSizeUnknown,
                {std::to_string(size.ws_col), std::to_string(size.ws_row), std::to_string(kNeedColumns),
                 std::to_string(kNeedRows)}};
    if (size.ws_col < kNeedColumns || size.ws_row < kNeedRows) return tooSmall(size.ws_col, size.ws_row);
    std::string otherSet;
    if (!useUtf8(otherSet)) {
        if (!otherSet.empty()) return {&kLocaleNotUtf8, {otherSet}};
        return unlessMemoryShort({&kNoUtf8Locale, {}});
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return {&kTermNotSet, {}};
    // The type is checked on its own first: a newterm that fails loses memory.
    if (!knownTerminalType(term, STDOUT_FILENO)) return unlessMemoryShort({&kUnknownTerminalType, {term}});
    return {};
}

}  // namespace

TerminalDisplay::~TerminalDisplay() {
    close();
    if (curses_) {
        delscreen(curses_);
        curses_ = nullptr;
    }
}

// Every refusal comes before the first byte is written: the checks that need
// no terminal description before curses starts, the rest before it draws.
bool TerminalDisplay::start(Complaint& refusal) {
    refusal = refusalBeforeCurses();
    if (refusal.message != nullptr) return false;
    erase_ = saveTerminalModes();
    // Before newterm: ncurses installs its own handlers (SIGINT, SIGTERM,
    // SIGTSTP), which would act in the handler, only for signals still at
    // their default.
    installSignalHandlers();
    if (!startCurses(refusal)) return false;
    buildResetSequence(LINES);
    readCapabilities();
    armLastResorts();
    return true;
}

bool TerminalDisplay::startCurses(Complaint& refusal) {
    const std::string term = std::getenv("TERM");
    use_tioctl(TRUE);  // the size comes from the terminal itself, over LINES and COLUMNS
    set_escdelay(25);
    curses_ = newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr) {
        putModesBack();  // whatever newterm set before it failed
        refusal = unlessMemoryShort({&kUnknownTerminalType, {term}});
        return false;
    }
    set_term(curses_);
    if (capabilityText("cup").empty()) {
        dropScreen();
        refusal = {&kTerminalCannotPlaceCursor, {term}};
        return false;
    }
    if (LINES < kNeedRows || COLS < kNeedColumns) {
        const int rows = LINES, columns = COLS;
        dropScreen();
        refusal = tooSmall(columns, rows);
        return false;
    }
    return true;
}

void TerminalDisplay::readCapabilities() {
    for (std::size_t code = 0; code < glyphs_.size(); ++code) {
        char32_t g = cp437Glyph(static_cast<std::uint8_t>(code));
        // A glyph this locale would not draw in one cell would shift the row.
        glyphs_[code] = wcwidth(static_cast<wchar_t>(g)) == 1 ? encodeUtf8(g) : "?";
    }
    for (const StringCapability& s : kStringCapabilities) caps_.*s.member = capabilityText(s.name);
    for (const FlagCapability& f : kFlagCapabilities) caps_.*f.member = tigetflag(f.name) > 0;
}

// Undoes newterm when the terminal is refused: newterm already set its modes.
void TerminalDisplay::dropScreen() {
    delscreen(curses_);
    curses_ = nullptr;
    putModesBack();
}

void TerminalDisplay::open() {
    if (curses_ == nullptr || open_) return;
    set_term(curses_);
    markTerminalTaken();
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
    shown_ = Grid{};
    firstDraw_ = true;
    resized();
}

void TerminalDisplay::close() {
    restoreTerminal();
    open_ = false;
}

// Job control, seen outside the handlers: a stop gives the terminal back and
// stops; a continue takes it again, in the foreground.
void TerminalDisplay::serviceSignals() {
    if (consumeStopRequest()) suspend();
    if (consumeContinued()) resume();
}

void TerminalDisplay::suspend() {
    restoreTerminal();
    stopProcess();
    // Continued, or never stopped (a process group without a shell to come
    // back to is not stopped): either way the game goes on.
    consumeContinued();
    resume();
}

void TerminalDisplay::resume() {
    if (!open_) return;
    // Continued in the background (bg), the terminal is the shell's: the game
    // stops again, as a program that reads the terminal would, until it is
    // brought to the foreground, which continues it. Not stopped (no shell to
    // come back to), it goes on without the terminal.
    while (!inForeground()) {
        stopProcess();
        if (!consumeContinued()) return;
    }
    // Stopped by SIGSTOP, the terminal was left in the game's modes, and
    // whatever ran meanwhile may have changed them and the screen: given back
    // first, it is taken again the same way as after a stop of our own.
    restoreTerminal();
    takeOver();
}

// Takes the terminal again after it was given back: curses enters its modes
// and clears at its next update, then the whole grid is drawn.
void TerminalDisplay::takeOver() {
    markTerminalTaken();
    resized();
}

void TerminalDisplay::send(const std::string& bytes) {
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
void TerminalDisplay::resized() {
    send(screen_.plain());
    werase(stdscr);
    buildResetSequence(LINES);
    tooSmall_ = LINES < kNeedRows || COLS < kNeedColumns;
    if (tooSmall_) {
        showNotice();
        return;
    }
    if (!firstDraw_) clearok(curscr, TRUE);  // the first update clears anyway
    firstDraw_ = false;
    wnoutrefresh(stdscr);
    doupdate();
    screen_.configure(caps_, LINES, COLS, (LINES - kNeedRows) / 2, (COLS - kNeedColumns) / 2, glyphs_);
    send(screen_.update(shown_, 0));
}

void TerminalDisplay::showNotice() {
    const std::vector<std::string> lines = tooSmallNotice(COLS, LINES);
    wattr_set(stdscr, A_NORMAL, notePair_, nullptr);
    for (std::size_t i = 0; i < lines.size(); ++i) mvwaddstr(stdscr, static_cast<int>(i), 0, lines[i].c_str());
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDisplay::present(const Grid& grid, int scrolledRows) {
    serviceSignals();
    if (!open_ || !terminalTaken()) {
        shown_ = grid;
        return;
    }
    collectInput();  // a pending resize changes where the grid goes
    shown_ = grid;
    if (tooSmall_) return;
    send(screen_.update(grid, scrolledRows));
}

void TerminalDisplay::wait(Waiting what, int milliseconds) {
    // Waiting for a key: until input or a signal, however long. Waiting for
    // the clock: until the deadline; input that comes meanwhile is queued and
    // the sleep goes on, so keys typed during a pause never make it spin.
    const long long deadline = what == Waiting::ForClock ? nowMilliseconds() + std::max(milliseconds, 0) : -1;
    for (;;) {
        serviceSignals();
        if (pendingEndSignal() != 0) return;
        collectInput();
        if (what == Waiting::ForKey && !keys_.empty()) return;
        struct timespec timeout {};
        if (deadline >= 0) {
            long long left = deadline - nowMilliseconds();
            if (left <= 0) return;
            timeout.tv_sec = static_cast<time_t>(left / 1000);
            timeout.tv_nsec = static_cast<long>(left % 1000) * 1000000L;
        }
        // The flags are checked with their signals blocked, and ppoll
        // unblocks them as it sleeps: none comes unseen in between.
        sigset_t before;
        sigprocmask(SIG_BLOCK, &flagSignals(), &before);
        if (jobControlPending() || pendingEndSignal() != 0) {
            sigprocmask(SIG_SETMASK, &before, nullptr);
            continue;
        }
        // Input is read only while the terminal is the game's; a hangup is
        // seen always.
        struct pollfd in {STDIN_FILENO, static_cast<short>(terminalTaken() ? POLLIN : 0), 0};
        int ready = ppoll(&in, 1, deadline >= 0 ? &timeout : nullptr, &before);
        const int error = errno;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (ready < 0 && error == EINTR) {
            // A signal: a resize, a stop or a continue is handled and the
            // wait goes on; a request to end is seen by the caller.
            collectInput();
            if (what == Waiting::ForKey) return;
            continue;
        }
        if (ready < 0) return;
        // The terminal is gone: end as a hangup would, instead of spinning.
        if (ready > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            setPendingEndSignal(SIGHUP);
            return;
        }
        if (ready == 0) return;  // the deadline
        collectInput();
        if (what == Waiting::ForKey) return;
    }
}

bool TerminalDisplay::readKey(std::string& key) {
    collectInput();
    return keys_.pop(key);
}

// Reads everything the terminal has sent: bytes are gathered and decoded
// together, as they arrived; a key curses recognised ends a run of them.
void TerminalDisplay::collectInput() {
    if (!open_ || !terminalTaken()) return;
    std::string bytes;
    int ch;
    while ((ch = wgetch(stdscr)) != ERR) {
        if (ch >= 0 && ch < 256) {
            bytes += static_cast<char>(ch);
            continue;
        }
        for (std::string& key : keyTextsForBytes(bytes, true, erase_)) keys_.push(std::move(key));
        bytes.clear();
        queueKeyCode(ch);
    }
    for (std::string& key : keyTextsForBytes(bytes, false, erase_)) keys_.push(std::move(key));
}

void TerminalDisplay::queueKeyCode(int key) {
    if (key == KEY_RESIZE) {
        resized();
        return;
    }
    std::string text = keyTextForCode(key);
    if (text.empty() && key > KEY_MAX) {
        if (const char* name = keyname(key)) text = keyTextForKeyName(name);
    }
    keys_.push(std::move(text));
}

long TerminalDisplay::centisecondsSinceMidnight() {
    return localCentisecondsSinceMidnight();
}

void TerminalDisplay::beep() {
    if (open_ && terminalTaken()) ::beep();
}

int TerminalDisplay::pendingSignal() { return pendingEndSignal(); }

