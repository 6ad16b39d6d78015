// The default actions, as signal(7) lists them for Linux.
#include "display/signal_defaults.h"

#include <array>

namespace {

// Pairs signal numbers with their names as text and the default action for each. The rows are
// compile-time constants private to this source file and leave it only through the read-only span
// at the end. Two rows sit behind #ifdef because not every platform defines those signals, so the
// row count varies by target. A row's position is not its signal number: SIGHUP, number 1, is row
// 0.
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

// The span takes its length from the array, so adding a row needs no count changed here. It copies
// nothing; kTable's static storage keeps it valid.
const std::span<const SignalAction> kStandardSignals{kTable};
