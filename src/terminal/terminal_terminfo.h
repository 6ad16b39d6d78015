// Asking terminfo about a terminal type without taking the terminal.
#pragma once

// Whether terminfo describes the terminal type; nothing is left allocated.
bool knownTerminalType(const char* term, int fd);
