// The operating system's services the native program and its displays use,
// in one form for every system: the local clock, the requests to end the
// game from outside (signals on POSIX, console control events on Windows)
// with their wake-up, ending the process as such a request asked, and
// standard error kept quiet while a library would talk on it. The build
// compiles one system's folder behind this header (host/posix/ or
// host/win32/); nothing here names a system's own types.
//
// Invariants: an end request is a nonzero number meaningful only to this
// system's half (a signal number on POSIX, a console control event plus one
// on Windows); 0 is none. takeEndRequests() runs before any other thread
// starts and at most once takes effect; the wake function runs on the
// host's own thread, never after it was cleared.
#pragma once

#include <string>

// The systems a display can exist on, as bits, so that a display's row can
// name several.
enum HostSystem : unsigned { kPosixHost = 1u, kWindowsHost = 2u };

// The system this build runs on.
extern const HostSystem kThisHost;

// Hundredths of a second since local midnight, 0 to 8,639,999, as the PC's
// clock gave them; it follows the system's time zone and daylight-saving
// changes.
long localCentisecondsSinceMidnight();

// Starts taking the requests to end the game: from here on they are
// recorded, not acted on, so the display can be given back first. Safe to
// call twice.
void takeEndRequests();

// The first request to end the game since takeEndRequests(), or 0.
int firstEndRequest();

// What the host calls after recording a request, to wake the game's wait;
// nullptr for nothing. Setting it waits for a running call to finish.
void setEndRequestWake(void (*wake)());

// Ends the process as the request would have ended it had nobody taken it
// (on POSIX the signal's default action, on Windows the exit status of a
// console control event).
[[noreturn]] void endAsAsked(int request);

// The language the user's system is set to show, as its ISO 639 code
// ("it", "en"), for a program whose environment names none: Windows keeps
// it in the user's settings (the user interface language), not in the
// environment; "" on POSIX, where the locale variables are the only word.
std::string systemLanguageCode();

// From here on the program's text (UTF-8) reaches a console as the letters
// it spells: a Windows console shows bytes in its own code page, set to
// UTF-8 for the program's run and put back as found when the process ends.
// Nothing to do on POSIX, where the terminal is UTF-8 or the game refuses it.
void printInUtf8();

// Shows a complaint (one line, UTF-8) where standard error reaches nobody:
// a Windows program started from the desktop has no console, and says it
// in a message box. False, showing nothing, where standard error is there
// to print it on.
bool showComplaintWithoutConsole(const std::string& line);

// While one exists, standard error goes nowhere: for a library that reports
// on it what only means silence to the game (a missing sound device).
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;  // standard error as it was, or -1
};
