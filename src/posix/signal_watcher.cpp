// Signals taken by a watcher thread: no handler ever runs in the game's
// thread, so no wait can miss a signal that came just before it began.
#include "posix/signal_watcher.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> gPending{0};
std::mutex gWakeLock;
void (*gWake)() = nullptr;
sigset_t gTaken;
bool gStarted = false;

void addUnlessIgnored(sigset_t& set, int sig) {
    if (catchable(sig) && !ignoredFromTheStart(sig)) sigaddset(&set, sig);
}

// A child process (a helper a library starts) gets the signals back.
void unblockInChild() { pthread_sigmask(SIG_UNBLOCK, &gTaken, nullptr); }

void* watch(void*) {
    for (;;) {
        int sig = 0;
        if (sigwait(&gTaken, &sig) != 0) continue;
        int none = 0;
        gPending.compare_exchange_strong(none, sig);
        std::lock_guard<std::mutex> lock(gWakeLock);
        if (gWake) gWake();
    }
    return nullptr;
}

}  // namespace

void takeEndSignals() {
    if (gStarted) return;
    gStarted = true;
    sigemptyset(&gTaken);
    for (const SignalAction& s : kStandardSignals) {
        if (endsProcess(s.action)) addUnlessIgnored(gTaken, s.signal);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) addUnlessIgnored(gTaken, sig);
    // A fault the program itself causes (SIGSEGV, SIGFPE, ...) still ends
    // it at once: the kernel delivers such a signal with its default action
    // even when it is blocked. Sent from outside, it ends the game cleanly.
    pthread_sigmask(SIG_BLOCK, &gTaken, nullptr);
    pthread_atfork(nullptr, nullptr, unblockInChild);
    pthread_t watcher;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_create(&watcher, &attributes, watch, nullptr);
    pthread_attr_destroy(&attributes);
}

int watchedEndSignal() { return gPending.load(); }

void setSignalWake(void (*wake)()) {
    std::lock_guard<std::mutex> lock(gWakeLock);
    gWake = wake;
}
