// The program's one way to say what went wrong: one line on standard error,
// the program's name first.
#pragma once

#include <string>

void complain(const std::string& what);
