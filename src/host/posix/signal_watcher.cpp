// The end requests on POSIX: the signals that end the program. For a
// display that sleeps in a library's event wait (the window's SDL), they
// are blocked in every thread and taken by one watcher thread with
// sigwait(), so no handler runs at all and no wait can miss a signal that
// came just before it began: the watcher records the first signal and
// wakes the display's wait, which then ends the game, gives the display
// back and raises the signal again with its default action.
//
// Invariants: catchEndRequests() runs before any other thread starts (the
// threads a display library and the audio libraries start inherit the
// blocked set), and at most once per process takes effect; the wake
// function is called only from the watcher thread, never after it was
// cleared. Every signal whose default action ends the process is taken
// (except SIGKILL and SIGSTOP, which cannot be caught, and those the parent
// left ignored).
#include "host/host.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <mutex>

#include "host/posix/signal_defaults.h"

namespace {

std::atomic<int> gPending{0};
std::mutex gWakeLock;
void (*gWake)() = nullptr;
sigset_t gEndSignals;
bool gStarted = false;

void addUnlessIgnored(sigset_t& set, int sig) {
    if (catchable(sig) && !ignoredFromTheStart(sig)) sigaddset(&set, sig);
}

// A child process (a helper a library starts) gets the signals back.
void unblockInChild() { pthread_sigmask(SIG_UNBLOCK, &gEndSignals, nullptr); }

void* watch(void*) {
    for (;;) {
        int sig = 0;
        if (sigwait(&gEndSignals, &sig) != 0) continue;
        int none = 0;
        gPending.compare_exchange_strong(none, sig);
        std::lock_guard<std::mutex> lock(gWakeLock);
        if (gWake) gWake();
    }
    return nullptr;
}

}  // namespace

void catchEndRequests() {
    if (gStarted) return;
    gStarted = true;
    sigemptyset(&gEndSignals);
    for (const SignalAction& s : kStandardSignals) {
        if (endsProcess(s.action)) addUnlessIgnored(gEndSignals, s.signal);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) addUnlessIgnored(gEndSignals, sig);
    // A fault the program itself causes (SIGSEGV, SIGFPE, ...) still ends
    // it at once: the kernel delivers such a signal with its default action
    // even when it is blocked. Sent from outside, it ends the game cleanly.
    pthread_sigmask(SIG_BLOCK, &gEndSignals, nullptr);
    pthread_atfork(nullptr, nullptr, unblockInChild);
    pthread_t watcher;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_create(&watcher, &attributes, watch, nullptr);
    pthread_attr_destroy(&attributes);
}

int firstEndRequest() { return gPending.load(); }

void setEndRequestWake(void (*wake)()) {
    std::lock_guard<std::mutex> lock(gWakeLock);
    gWake = wake;
}

void endAsAsked(int request) { raiseWithDefaultAction(request); }
