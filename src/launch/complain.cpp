#include "launch/complain.h"

#include <cstdio>

#include "launch/command_line.h"

void complain(const std::string& what) { std::fprintf(stderr, "%s: %s\n", kProgram, what.c_str()); }
