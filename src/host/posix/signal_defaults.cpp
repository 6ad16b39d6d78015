// The default actions, as signal(7) lists them for Linux.
#include "host/posix/signal_defaults.h"

#include <pthread.h>
#include <unistd.h>

#include <array>

namespace {

// Callers read this table through kStandardSignals to learn which signals end the process, so a
// wrong action here means a signal is left uncaught or taken needlessly. The entries under #ifdef
// exist on some systems only; without the guard the others would not compile.
constexpr SignalAction kTable[] = {
    {SIGHUP, "SIGHUP", SignalDefault::Terminate},
    {SIGINT, "SIGINT", SignalDefault::Terminate},
    {SIGQUIT, "SIGQUIT", SignalDefault::CoreDump},
    {SIGILL, "SIGILL", SignalDefault::CoreDump},
    {SIGTRAP, "SIGTRAP", SignalDefault::CoreDump},
    {SIGABRT, "SIGABRT", SignalDefault::CoreDump},
    {SIGBUS, "SIGBUS", SignalDefault::CoreDump},
    {SIGFPE, "SIGFPE", SignalDefault::CoreDump},
    {SIGKILL, "SIGKILL", SignalDefault::Terminate},
    {SIGUSR1, "SIGUSR1", SignalDefault::Terminate},
    {SIGSEGV, "SIGSEGV", SignalDefault::CoreDump},
    {SIGUSR2, "SIGUSR2", SignalDefault::Terminate},
    {SIGPIPE, "SIGPIPE", SignalDefault::Terminate},
    {SIGALRM, "SIGALRM", SignalDefault::Terminate},
    {SIGTERM, "SIGTERM", SignalDefault::Terminate},
#ifdef SIGSTKFLT
    {SIGSTKFLT, "SIGSTKFLT", SignalDefault::Terminate},
#endif
    {SIGCHLD, "SIGCHLD", SignalDefault::Ignore},
    {SIGCONT, "SIGCONT", SignalDefault::Continue},
    {SIGSTOP, "SIGSTOP", SignalDefault::Stop},
    {SIGTSTP, "SIGTSTP", SignalDefault::Stop},
    {SIGTTIN, "SIGTTIN", SignalDefault::Stop},
    {SIGTTOU, "SIGTTOU", SignalDefault::Stop},
    {SIGURG, "SIGURG", SignalDefault::Ignore},
    {SIGXCPU, "SIGXCPU", SignalDefault::CoreDump},
    {SIGXFSZ, "SIGXFSZ", SignalDefault::CoreDump},
    {SIGVTALRM, "SIGVTALRM", SignalDefault::Terminate},
    {SIGPROF, "SIGPROF", SignalDefault::Terminate},
    {SIGWINCH, "SIGWINCH", SignalDefault::Ignore},
    {SIGIO, "SIGIO", SignalDefault::Terminate},
#ifdef SIGPWR
    {SIGPWR, "SIGPWR", SignalDefault::Terminate},
#endif
    {SIGSYS, "SIGSYS", SignalDefault::CoreDump},
};

}  // namespace

const std::span<const SignalAction> kStandardSignals{kTable};

// Passing no new action makes sigaction() a pure query. It reads the action in force now, so the
// answer is about the parent only while the program has not yet changed that signal's action. A
// number the system refuses counts as not ignored.
bool ignoredFromTheStart(int sig) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0) return false;
    return previous.sa_handler == SIG_IGN;
}

// The order matters: the default action is restored first, so that no handler takes the raised
// signal.
void raiseWithDefaultAction(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    // raise() sends to this thread alone, so no other thread can take it;
    // blocked here, it comes the moment it is unblocked.
    raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    // Reached when the default action does not end the process, as with SIGCHLD; SIGTERM, 15,
    // would give 143. _exit() runs no exit handlers and flushes no stdio buffers.
    _exit(128 + sig);
}
