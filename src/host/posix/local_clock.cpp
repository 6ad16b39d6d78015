// The local clock and the system's name, from the POSIX clock and time zone.
// The wall clock in local time, as the PC's clock read it: the game's
// pauses count on it and allow for its passing midnight.
#include "host/host.h"

#include <ctime>

const HostSystem kThisHost = kPosixHost;

long localCentisecondsSinceMidnight() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    return ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L + now.tv_nsec / 10000000L;
}
