// The built-in question bank: 27 questions and a closing "*" entry, kept in
// their stored form of one comma-separated line per entry and read item by
// item, strictly in order from a read position.
#pragma once

#include <array>

#include "console/text.h"

struct Question {
    Text prompt;
    std::array<Text, 5> options;  // bank positions 0 to 4; the last may be empty
};

struct QuestionBank {
    int line = 0;    // entry the next readNext starts in (0 is question 1)
    int offset = 0;  // code within that line
};

// The stored lines, sentinel last.
extern const std::array<const char*, 28> kStoredBankLines;

void rewind(QuestionBank& bank);
// Reads the entry at the read position and moves on; the sentinel "*" has no options.
Question readNext(QuestionBank& bank);
