// The built-in question bank: 27 questions and a closing "*" entry, kept in
// their stored form of one comma-separated line per entry and read item by
// item, strictly in order from a read position.
#pragma once

#include <array>
#include <span>

#include "console/text.h"

struct Question {
    Text prompt;
    std::array<Text, 5> options;  // bank positions 0 to 4; the last may be empty
};

// The stored lines, sentinel last; as many as the table holds.
extern const std::span<const char* const> kStoredBankLines;

struct QuestionBank {
    std::span<const char* const> lines = kStoredBankLines;  // the built-in bank unless a test gives others
    int line = 0;    // entry the next readNext starts in (0 is question 1)
    int offset = 0;  // code within that line
};

void rewind(QuestionBank& bank);
// Reads the entry at the read position and moves on; the sentinel "*" has no
// options. Past the last line every item reads as the empty text.
Question readNext(QuestionBank& bank);
// Rewinds the bank and counts its questions up to the sentinel, leaving the
// read position behind it. Reads no more entries than the bank has lines, so
// a bank whose sentinel were missing still gets counted: every line a question.
int countBank(QuestionBank& bank);
