// Signal handling and the terminal's way back.
//
// Invariants: the process-wide state below is all the handlers touch: flags,
// the saved modes, and two precomputed reset sequences, so that a fault
// restores the terminal with write() and tcsetattr() alone. Which signals are
// caught follows from one table of every standard signal and its default
// action on this system; nothing else picks signals by hand.
#include "terminal/terminal_signals.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "host/posix/signal_defaults.h"
#include "terminal/terminal_terminfo.h"

namespace {

// How the game treats a signal, from its default action: every signal that
// would end the process is caught; faults (raised by the program's own
// instructions, or by abort()) restore at once, the others ask the game to
// end at its next wait. SIGTSTP and SIGCONT have handlers of their own; the
// rest is left as it is: SIGTTIN and SIGTTOU stop a background process that
// reads or sets the terminal, which is the shell's then, nothing to give
// back; SIGWINCH becomes curses' resize. SIGKILL cannot be caught, so the
// terminal stays as it is; after SIGSTOP, the SIGCONT redraws. Both are
// left as they are too, as nothing can catch them.
enum class Handling { AskToEnd, Fault, Stop, Continue, Leave };

Handling handlingOf(const SignalAction& rule) {
    if (!catchable(rule.signal)) return Handling::Leave;
    switch (rule.action) {
    case SignalDefault::Terminate:
    case SignalDefault::CoreDump: return faultSignal(rule.signal) ? Handling::Fault : Handling::AskToEnd;
    case SignalDefault::Stop: return rule.signal == SIGTSTP ? Handling::Stop : Handling::Leave;
    case SignalDefault::Continue: return Handling::Continue;
    case SignalDefault::Ignore: return Handling::Leave;
    }
    return Handling::Leave;
}

volatile std::sig_atomic_t gPendingSignal = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
std::atomic<bool> gTerminalTaken{false};  // the terminal is in the game's modes
struct termios gSavedInput {};
struct termios gSavedOutput {};
bool gHaveSaved = false;
sigset_t gFlagSignals;
// Two reset sequences: the one in use, and the one rebuilt after a resize. A
// handler reads whichever gResetIndex names, never one being written. The
// first `modes` bytes put the terminal's modes back; the rest leaves the
// alternate screen, which endwin() does itself on the orderly way out.
struct ResetSequence {
    char bytes[512];
    std::size_t modes;
    std::size_t length;
};
ResetSequence gReset[2];
std::atomic<int> gResetIndex{0};
struct sigaction gPrevious[NSIG];
std::terminate_handler gPreviousTerminate = nullptr;

void onEndSignal(int sig) {
    if (gPendingSignal == 0) gPendingSignal = sig;
}
void onStopSignal(int) { gStopRequested = 1; }
void onContinueSignal(int) { gContinued = 1; }

// tcsetattr() alone, so a signal handler may call it.
void putModesBackNow(int when) {
    if (!gHaveSaved) return;
    tcsetattr(STDIN_FILENO, when, &gSavedInput);
    tcsetattr(STDOUT_FILENO, when, &gSavedOutput);
}

// write() alone, so a signal handler may call it; a short write is finished,
// and a terminal that is gone ends it.
void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: only write() and tcsetattr(). The same bytes as the
// orderly way out, with the alternate screen left by them too.
void emergencyRestore() {
    if (!gTerminalTaken.exchange(false)) return;
    const ResetSequence& reset = gReset[gResetIndex.load()];
    writeAll(reset.bytes, reset.length);
    putModesBackNow(TCSANOW);
}

// The terminal's rows now, which may differ from curses' count when a resize
// has not been read yet; 0 when it does not say.
int rowsNow() {
    struct winsize size {};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

void onFaultSignal(int sig, siginfo_t* info, void*) {
    emergencyRestore();
    sigaction(sig, &gPrevious[sig], nullptr);
    // Sent by kill() or raise() (abort() included): deliver it again to the
    // previous handler. A real fault happens again when the handler returns.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void restoreAtExit() { restoreTerminal(); }

void onTerminate() {
    restoreTerminal();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void installFlag(int sig, void (*handler)(int)) {
    if (ignoredFromTheStart(sig)) return;
    install(sig, handler);
    sigaddset(&gFlagSignals, sig);
}

void installFault(int sig) {
    struct sigaction action {};
    action.sa_sigaction = onFaultSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &gPrevious[sig]);
}

void handle(int sig, Handling handling) {
    switch (handling) {
    case Handling::AskToEnd: installFlag(sig, onEndSignal); break;
    case Handling::Fault: installFault(sig); break;
    case Handling::Stop: installFlag(sig, onStopSignal); break;
    case Handling::Continue: installFlag(sig, onContinueSignal); break;
    case Handling::Leave: break;
    }
}

void appendReset(ResetSequence& reset, const std::string& s) {
    if (reset.length + s.size() > sizeof reset.bytes) return;
    std::memcpy(reset.bytes + reset.length, s.data(), s.size());
    reset.length += s.size();
}

}  // namespace

int saveTerminalModes() {
    gHaveSaved = tcgetattr(STDIN_FILENO, &gSavedInput) == 0 && tcgetattr(STDOUT_FILENO, &gSavedOutput) == 0;
    return gHaveSaved && gSavedInput.c_cc[VERASE] != _POSIX_VDISABLE ? gSavedInput.c_cc[VERASE] : -1;
}

void putModesBack() { putModesBackNow(TCSADRAIN); }

void installSignalHandlers() {
    sigemptyset(&gFlagSignals);
    for (const SignalAction& rule : kStandardSignals) handle(rule.signal, handlingOf(rule));
    // The real-time signals all end the process by default.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, Handling::AskToEnd);
    // Curses' own resize signal wakes a sleeping wait the same way.
    sigaddset(&gFlagSignals, SIGWINCH);
}

void armLastResorts() {
    std::atexit(restoreAtExit);
    gPreviousTerminate = std::set_terminate(onTerminate);
}

// Worked out ahead, so a fault handler can send it: the whole screen as the
// scroll region (the grid's scrolls set a region of their own, and a
// terminal keeps it across the switch back to the main screen), attributes
// off, the cursor shown, the cursor keys in their normal mode, insert mode
// off and autowrap on; then the main screen. Origin mode and mouse reporting
// are never turned on by the game or by curses (no mouse is asked for), so
// they are left as they were found.
void buildResetSequence(int lines) {
    const int next = gResetIndex.load() == 0 ? 1 : 0;
    ResetSequence& reset = gReset[next];
    reset.length = 0;
    const std::string csr = capabilityText("csr");
    if (!csr.empty() && lines > 0) {
        if (const char* region = tiparm(csr.c_str(), 0, lines - 1)) appendReset(reset, region);
    }
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmir", "smam"}) appendReset(reset, capabilityText(name));
    reset.modes = reset.length;
    appendReset(reset, capabilityText("rmcup"));
    gResetIndex.store(next);
}

void markTerminalTaken() { gTerminalTaken = true; }
bool terminalTaken() { return gTerminalTaken; }

// The one restore routine for every orderly way out; safe to call twice.
// The grid was written behind curses' back: the modes go back to normal (the
// region for the terminal's size now), as curses believes them, before it
// sends its own way out.
void restoreTerminal() {
    if (!gTerminalTaken.exchange(false)) return;
    if (const int rows = rowsNow(); rows > 0) buildResetSequence(rows);
    const ResetSequence& reset = gReset[gResetIndex.load()];
    writeAll(reset.bytes, reset.modes);
    endwin();
    putModesBack();
}

int pendingEndSignal() { return gPendingSignal; }
void setPendingEndSignal(int sig) { gPendingSignal = sig; }

bool consumeStopRequest() {
    if (!gStopRequested) return false;
    gStopRequested = 0;
    return true;
}

bool consumeContinued() {
    if (!gContinued) return false;
    gContinued = 0;
    return true;
}

bool jobControlPending() { return gStopRequested || gContinued; }

void stopProcess() {
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until continued
    sigaction(SIGTSTP, &ours, nullptr);
}

const sigset_t& flagSignals() { return gFlagSignals; }
