// windows.h as the window display takes it: without the min and max macros
// that would stand in for std::min and std::max.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
