// The window's size on a desktop: how large it opens.
//
// Invariants: pure functions of their arguments; every size is 4:3.
#pragma once

#include "pixels/scale.h"

// The window size to start with on a desktop whose usable area is given:
// 1280 x 960 where it fits, else the largest 4:3 size that does.
void defaultWindowSize(int usableWidth, int usableHeight, int& width, int& height);
