// Text and number operations on code page 437 texts. A Text is a string of
// 8-bit codes; lengths count codes and comparisons treat codes as unsigned.
// None of these change their arguments.
#pragma once

#include <string>

using Text = std::string;

// " 42" for 42, "-3" for -3: a blank in front of a number that is not negative.
Text numberText(double x);
// The number at the start of t after skipping blanks, tabs, line feeds and
// carriage returns; 0 when no digit is read.
double textNumber(const Text& t);
Text charText(int code);
Text leftPart(const Text& t, int n);
Text rightPart(const Text& t, int n);
// n codes from position start (1 is the first code).
Text middlePart(const Text& t, int start, int n);
Text blanks(int n);
// Only a to z change; every other code, accented letters included, stays.
Text upperCase(const Text& t);
Text trimLeft(const Text& t);
Text trimRight(const Text& t);
// Negative, zero or positive as a is before, equal to or after b.
int compareText(const Text& a, const Text& b);
double wholePart(double x);

// Fixed-width fields: the last n codes of n blanks and t (right-aligned), the
// first n codes of t and n blanks (left-aligned).
Text rightAligned(const Text& t, int n);
Text leftAligned(const Text& t, int n);
