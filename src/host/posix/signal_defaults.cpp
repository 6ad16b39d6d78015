// The default actions, as signal(7) lists them for Linux.
#include "host/posix/signal_defaults.h"

#include <pthread.h>
#include <unistd.h>

#include <array>

namespace {

constexpr SignalAction kTable[] = {
    {SIGHUP, SignalDefault::Terminate},
    {SIGINT, SignalDefault::Terminate},
    {SIGQUIT, SignalDefault::CoreDump},
    {SIGILL, SignalDefault::CoreDump},
    {SIGTRAP, SignalDefault::CoreDump},
    {SIGABRT, SignalDefault::CoreDump},
    {SIGBUS, SignalDefault::CoreDump},
    {SIGFPE, SignalDefault::CoreDump},
    {SIGKILL, SignalDefault::Terminate},
    {SIGUSR1, SignalDefault::Terminate},
    {SIGSEGV, SignalDefault::CoreDump},
    {SIGUSR2, SignalDefault::Terminate},
    {SIGPIPE, SignalDefault::Terminate},
    {SIGALRM, SignalDefault::Terminate},
    {SIGTERM, SignalDefault::Terminate},
#ifdef SIGSTKFLT
    {SIGSTKFLT, SignalDefault::Terminate},
#endif
    {SIGCHLD, SignalDefault::Ignore},
    {SIGCONT, SignalDefault::Continue},
    {SIGSTOP, SignalDefault::Stop},
    {SIGTSTP, SignalDefault::Stop},
    {SIGTTIN, SignalDefault::Stop},
    {SIGTTOU, SignalDefault::Stop},
    {SIGURG, SignalDefault::Ignore},
    {SIGXCPU, SignalDefault::CoreDump},
    {SIGXFSZ, SignalDefault::CoreDump},
    {SIGVTALRM, SignalDefault::Terminate},
    {SIGPROF, SignalDefault::Terminate},
    {SIGWINCH, SignalDefault::Ignore},
    {SIGIO, SignalDefault::Terminate},
#ifdef SIGPWR
    {SIGPWR, SignalDefault::Terminate},
#endif
    {SIGSYS, SignalDefault::CoreDump},
};

}  // namespace

const std::span<const SignalAction> kStandardSignals{kTable};

bool ignoredFromTheStart(int sig) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0) return false;
    return previous.sa_handler == SIG_IGN;
}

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
    _exit(128 + sig);
}
