// Kept apart: term.h defines macros (lines, columns, ...) that clash with
// ordinary names elsewhere.
#include "terminal/terminal_terminfo.h"

#include <curses.h>
#include <term.h>

bool knownTerminalType(const char* term, int fd) {
    int found = 0;
    if (setupterm(term, fd, &found) != OK) return false;
    del_curterm(cur_term);
    cur_term = nullptr;
    return true;
}
