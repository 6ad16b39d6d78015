// windows.h as the console display takes it: without the min and max macros
// that would stand in for std::min and std::max, and without the parts of
// the system's headers the display never uses.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
