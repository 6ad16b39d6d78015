// Kept apart: term.h defines macros (lines, columns, ...) that clash with
// ordinary names elsewhere.
#include "terminal/terminal_terminfo.h"

#include <curses.h>
#include <term.h>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool knownTerminalType(const char* term, int fd) {
    int found = 0;
    if (setupterm(term, fd, &found) != OK) return false;
    del_curterm(cur_term);
    cur_term = nullptr;
    return true;
}

// Padding is "$<", a number (digits, at most one decimal point, at least one
// digit), then "*" (per line affected) and "/" (mandatory) in any order, and ">".
std::string withoutPadding(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            std::size_t j = i + 2;
            bool digits = false, point = false;
            while (j < s.size() && (digit(s[j]) || (s[j] == '.' && !point))) {
                digits = digits || digit(s[j]);
                point = point || s[j] == '.';
                ++j;
            }
            while (j < s.size() && (s[j] == '*' || s[j] == '/')) ++j;
            if (digits && j < s.size() && s[j] == '>') {
                i = j + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

std::string capabilityText(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return withoutPadding(s);
}
