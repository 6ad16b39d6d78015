// The program's own texts in the players' two languages: --help, the
// licence line of --version, and every message it prints on standard error.
//
// Invariants: each row of the table is one English text and its Italian
// twin, with the same number of "{}" holes in the same order (the parts that
// vary: an option, a size, a library's own words), and no line of either
// wider than 79 columns. The parser and the program word their messages in
// English; a message is put into the players' language at the one point
// where it is printed, by finding the row it was made from. A message no
// row matches is printed as it came. The displays' complaints carry their
// own rows (start/start.h) and need no finding.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "start/start.h"

enum class Language { English, Italian };

// The usage text: the program's name in its first two holes, then a
// system's HelpWords in order.
extern const Message kHelpMessage;
// What the usage says differently on each system, each a row: the
// --terminal line, what the game plays in without a display option, the
// exit status of a game ended from outside, and where to read more.
struct HelpWords {
    Message terminal, automatic, endedFromOutside, more;
};
extern const HelpWords kPosixHelpWords;
extern const HelpWords kWindowsHelpWords;
// The licence line of --version.
extern const Message kLicenceMessage;
// The line after a command-line error, with the program's name in its hole.
extern const Message kTryHelpMessage;

// Every row, the three above included.
std::span<const Message> messageTable();

// The language of the messages, chosen as gettext chooses it. The locale of
// messages is the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, as POSIX orders them. Unless that locale is C (or POSIX, or none is
// set), LANGUAGE, a list of languages split by colons, comes first: its
// first entry in Italian or English decides, and English when none is.
// Otherwise the locale's own language: Italian where it is "it" (the part
// before any "_", "." or "@"), English otherwise. Null stands for an unset
// variable; the three-argument form is LANGUAGE unset.
Language languageOf(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
Language languageOf(const char* lcAll, const char* lcMessages, const char* lang);
// The same, from this process's environment; where none of the three is
// set, the language the system is set to show (setSystemLanguage).
Language environmentLanguage();

// The system's own language as its ISO 639 code ("it"), for an environment
// that names none (a Windows user's settings); "" for none, English.
void setSystemLanguage(std::string_view isoCode);

// The text of a row in a language, its holes filled in order with parts
// (holes beyond the parts stay empty).
std::string wordIn(const Message& message, Language language, const std::vector<std::string>& parts = {});

// The twin of a row without holes, found without allocating anything; the
// message itself when the language is English or no row is it.
std::string_view twinOf(std::string_view english, Language language);

// An English message in the language: the twin of the row it matches, with
// the row's holes filled by what the message had there; the message itself
// when the language is English or no row matches.
std::string translated(const std::string& english, Language language);
// A display's complaint in the language: its own row, its holes filled.
std::string worded(const Complaint& complaint, Language language);
