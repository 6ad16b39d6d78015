// The local clock and the system's name, from the POSIX clock and time zone.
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
