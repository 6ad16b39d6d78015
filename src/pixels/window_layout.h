// A pixel display's window on a desktop (the Linux window's and the Windows
// one's): how large it opens, how small it may get.
//
// Invariants: pure functions of their arguments; every size is 4:3 and
// fits in the room given.
#pragma once

// The window size to start with, its frame left out, where `roomWidth` x
// `roomHeight` is what the desktop's usable area leaves for it once the
// window manager's frame is taken off: 1280 x 960 on a desktop of 96 dpi,
// as many times larger as the desktop's dpi is above 96 (2560 x 1920 at
// 192 dpi), where that fits, else the largest 4:3 size that does. A dpi of
// 96 or less, or none known (0), counts as 96.
void defaultWindowSize(int roomWidth, int roomHeight, double dpi, int& width, int& height);

// The smallest the window may be made: the picture at one window pixel per
// PC pixel across, 640 x 480, or the default size where that is smaller
// (a desktop too small for it), so the window always fits.
void minimumWindowSize(int defaultWidth, int defaultHeight, int& width, int& height);
