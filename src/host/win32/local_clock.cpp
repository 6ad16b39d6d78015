// The local clock and the system's name, from Windows's local time.
#include "host/host.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

const HostSystem kThisHost = kWindowsHost;

long localCentisecondsSinceMidnight() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return ((local.wHour * 60L + local.wMinute) * 60L + local.wSecond) * 100L + local.wMilliseconds / 10L;
}
