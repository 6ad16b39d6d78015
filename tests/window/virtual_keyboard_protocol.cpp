// The virtual keyboard protocol's interface tables, as wayland-scanner
// writes them for C, built here as C++: after their declarations (in C
// linkage), so that the tables keep the linkage the header gives them.
#ifdef AMORI_TEST_KEYBOARD
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include "virtual-keyboard-unstable-v1-code.inc"
#endif
