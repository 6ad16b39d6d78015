// The console's output code page set to UTF-8 for the program's own text,
// and put back as found. The game's screens are written as UTF-16 and
// never depend on it.
#include "host/host.h"
#include "host/win32/utf8_output.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

UINT gFound = 0;  // the code page found, 0 while it is the console's own

void putBackAtExit() { putOutputCodePageBack(); }


// A stream on the console passes its bytes as they are (no text mode, which
// the C runtime may turn into characters of its own code page), a whole
// buffer at a time, so that no letter's bytes are split between writes.
void passBytesWhole(FILE* stream) {
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) != FILE_TYPE_CHAR) return;
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, 4096);
}

}  // namespace

void printInUtf8() {
    if (gFound != 0) return;
    const UINT found = GetConsoleOutputCP();  // 0 without a console
    if (found == 0 || found == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
    gFound = found;
    passBytesWhole(stdout);
    passBytesWhole(stderr);
    static bool armed = false;
    if (!armed) {
        armed = true;
        std::atexit(putBackAtExit);
    }
}

void putOutputCodePageBack() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (gFound != 0) SetConsoleOutputCP(gFound);
    gFound = 0;
}
