// Standard error sent to NUL and back, by the C runtime's descriptor 2, so
// that what a library writes there through the runtime goes too.
#include "host/host.h"

#include <fcntl.h>
#include <io.h>

namespace {

constexpr int kStandardError = 2;

}  // namespace

QuietStandardError::QuietStandardError() : saved_(_dup(kStandardError)) {
    const int null = _open("NUL", _O_WRONLY);
    if (saved_ >= 0 && null >= 0) _dup2(null, kStandardError);
    if (null >= 0) _close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    _dup2(saved_, kStandardError);
    _close(saved_);
}
