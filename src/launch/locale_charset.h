// The program's texts, written in UTF-8, in the character set of the
// players' locale (its LC_CTYPE), where the locale names one.
//
// Invariants: with no locale chosen (LC_ALL, LC_CTYPE and LANG unset or
// empty, or the first of them set being C or POSIX), or one that this
// system lacks, or one in UTF-8, the text is left as it is. Otherwise it is
// converted, letters the set lacks transliterated as that locale does it
// ("e" for an "è" the set has not), and a character with no such stand-in
// becomes "?". The process's own locale is as it was afterwards.
#pragma once

#include <string>

std::string inLocaleCharset(const std::string& utf8);
