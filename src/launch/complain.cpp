// One line on standard error, in the players' language and character set.
#include "launch/complain.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/host.h"
#include "launch/command_line.h"
#include "launch/messages.h"

namespace {

// The line on standard error, or in a message box where standard error
// reaches nobody (a Windows game started from the desktop).
void sayLine(const std::string& words) {
    const std::string line = std::string(kProgram) + ": " + words;
    if (showComplaintWithoutConsole(line)) return;
    std::fprintf(stderr, "%s\n", inLocaleCharset(line).c_str());
}

}  // namespace

void complain(const std::string& what) { sayLine(translated(what, environmentLanguage())); }

void complainWithoutMemory(const char* what) {
    const std::string_view twin = twinOf(what, environmentLanguage());
    for (std::string_view part : {std::string_view(kProgram), std::string_view(": "), twin, std::string_view("\n")}) {
        // Standard error is unbuffered: the bytes go straight out, nothing
        // allocated on the way.
        std::fwrite(part.data(), 1, part.size(), stderr);
    }
}

void complain(const Complaint& what) { sayLine(worded(what, environmentLanguage())); }
