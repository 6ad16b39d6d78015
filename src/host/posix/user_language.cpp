// POSIX: the environment's locale variables say the language, and standard
// error is where complaints go.
#include "host/host.h"

std::string systemLanguageCode() { return {}; }

bool showComplaintWithoutConsole(const std::string&) { return false; }

void printInUtf8() {}
