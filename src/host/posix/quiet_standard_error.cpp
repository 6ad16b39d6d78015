// Standard error sent to /dev/null and back, by its file descriptor, so
// that what a library writes there by any route (stdio, write(2)) goes too.
#include "host/host.h"

#include <fcntl.h>
#include <unistd.h>

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}
