// One line on standard error, in the players' language.
#include "launch/complain.h"

#include <cstdio>

#include "launch/command_line.h"
#include "launch/messages.h"

void complain(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", kProgram, translated(what, environmentLanguage()).c_str());
}

void complain(const Complaint& what) {
    std::fprintf(stderr, "%s: %s\n", kProgram, worded(what, environmentLanguage()).c_str());
}
