// The program's texts on Windows: the program's manifest sets the UTF-8
// code page, in which they are written already.
#include "host/host.h"

std::string inLocaleCharset(const std::string& utf8) { return utf8; }
