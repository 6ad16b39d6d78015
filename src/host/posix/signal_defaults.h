// Every standard signal of this system with its default action, shared by
// the displays: each must give its display back before any signal whose
// default action ends the process does so, and then ends the process by
// that signal's default action itself.
//
// Invariants: the table lists each standard signal once, in number order;
// the real-time signals (SIGRTMIN to SIGRTMAX) are not in it and all
// terminate. SIGKILL and SIGSTOP are listed although nothing can catch them.
#pragma once

#include <csignal>
#include <span>

// A signal's action when nobody catches it.
enum class SignalDefault { Terminate, CoreDump, Ignore, Stop, Continue };

struct SignalAction {
    int signal;
    const char* name;
    SignalDefault action;
};

extern const std::span<const SignalAction> kStandardSignals;

constexpr bool endsProcess(SignalDefault action) {
    return action == SignalDefault::Terminate || action == SignalDefault::CoreDump;
}

// SIGKILL and SIGSTOP can be neither caught, blocked nor ignored.
constexpr bool catchable(int sig) { return sig != SIGKILL && sig != SIGSTOP; }

// Raised synchronously by a faulting instruction of the program, or by
// abort(): handling it cannot wait for the game's next wait.
constexpr bool faultSignal(int sig) {
    return sig == SIGILL || sig == SIGTRAP || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGSEGV ||
           sig == SIGSYS;
}

// True when whoever started the game left sig ignored: it stays so.
bool ignoredFromTheStart(int sig);

// Ends the process by sig with its default action, as if it had never been
// caught or blocked; 128 + sig if it somehow survives.
[[noreturn]] void raiseWithDefaultAction(int sig);
