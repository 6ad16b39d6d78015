// The end requests on Windows: the console's control events (Ctrl+C,
// Ctrl+Break, the console window closed, the user logging off, the system
// shutting down), taken by a handler that only records them, so the game
// gives its display back before the process ends.
//
// Invariants: the handler runs on a thread the system starts for it; it
// records the first request and fires the event and the wake function,
// never touching the game's state. For the events after which the system
// ends the process as soon as the handler returns (close, log-off,
// shutdown), the handler holds on until the game has ended the process
// itself (endAsAsked) or the system's own time-out ends it.
#include "host/win32/end_events.h"

#include <atomic>
#include <mutex>

#include "host/host.h"
#include "host/win32/utf8_output.h"

namespace {

std::atomic<int> gPending{0};
std::mutex gWakeLock;
void (*gWake)() = nullptr;
HANDLE gEvent = nullptr;  // manual-reset, set by the first request
bool gStarted = false;

bool endsTheGame(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT ||
           event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// The system ends the process when the handler returns from these.
bool endsOnReturn(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI onControl(DWORD event) {
    if (!endsTheGame(event)) return FALSE;
    requestEnd(endRequestOf(event));
    if (endsOnReturn(event)) Sleep(INFINITE);  // ended with the process
    return TRUE;
}

}  // namespace

void catchEndRequests() {
    if (gStarted) return;
    gStarted = true;
    gEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A Ctrl+C the parent left ignored stays ignored: the system does not
    // call handlers for it then.
    SetConsoleCtrlHandler(onControl, TRUE);
}

int firstEndRequest() { return gPending.load(); }

void setEndRequestWake(void (*wake)()) {
    std::lock_guard<std::mutex> lock(gWakeLock);
    gWake = wake;
}

HANDLE endRequestEvent() { return gEvent; }

void requestEnd(int request) {
    if (request == 0) return;
    int none = 0;
    gPending.compare_exchange_strong(none, request);
    if (gEvent != nullptr) SetEvent(gEvent);
    std::lock_guard<std::mutex> lock(gWakeLock);
    if (gWake) gWake();
}

// Windows's own handling of every console control event ends the process
// with this status; a request from elsewhere ends it the same way.
void endAsAsked(int) {
    putOutputCodePageBack();  // ExitProcess runs no exit handlers
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}
