// The operating system's services the native program and its displays use,
// in one form for every system: the local clock, the requests to end the
// game from outside (signals on POSIX, console control events on Windows)
// with their wake-up, ending the process as such a request asked, and
// standard error kept quiet while a library would talk on it, the program's
// texts in the players' character set, and memory
// looked at and held back so that a start short of it can say so. The build
// compiles one system's folder behind this header (host/posix/ or
// host/win32/); nothing here names a system's own types.
//
// Invariants: an end request is a nonzero number meaningful only to this
// system's half (a signal number on POSIX, a console control event plus one
// on Windows); 0 is none. catchEndRequests() runs before any other thread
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
void catchEndRequests();

// The first request to end the game since catchEndRequests(), or 0.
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

// Whether memory is too short for the game: a megabyte of address space
// cannot be had now. A library call that failed while this holds failed for
// want of memory, whatever it says. Looking changes nothing: what it takes,
// it gives back at once.
bool memoryShort();

// A little memory held back from the program's first moment, so that it can
// still say that memory ran out once it has. Takes the reserve; false when
// even that cannot be had. Released, it is gone for good.
bool holdMemoryReserve();
// Gives the reserve back, for the words that say memory ran out.
void releaseMemoryReserve();

// The program's texts, written in UTF-8, in the character set of the
// players' locale (its LC_CTYPE), where the locale names one. On POSIX: with no locale chosen (LC_ALL, LC_CTYPE and LANG unset or
// empty, or the first of them set being C or POSIX), or one that this
// system lacks, or one in UTF-8, the text is left as it is. Otherwise it is
// converted, letters the set lacks transliterated as that locale does it
// ("e" for an "è" the set has not), and a character with no such stand-in
// becomes "?". The process's own locale is as it was afterwards.
// On Windows the program runs in the UTF-8 code page, and its texts are
// left as they are.
std::string inLocaleCharset(const std::string& utf8);
