// The program's one way to say what went wrong: one line on standard error,
// the program's name first. Every message the program prints goes through
// here: the displays and the parser word theirs in English, and the players
// read them in their language (messages.h).
#pragma once

#include <string>

void complain(const std::string& what);

// The same line for a message without holes, written without allocating
// anything: for when memory has run out.
void complainWithoutMemory(const char* what);
