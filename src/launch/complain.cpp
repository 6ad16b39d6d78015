// One line on standard error, in the players' language and character set.
#include "launch/complain.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/host.h"
#include "launch/command_line.h"
#include "launch/messages.h"

void complain(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", kProgram, inLocaleCharset(translated(what, environmentLanguage())).c_str());
}

void complainWithoutMemory(const char* what) {
    const std::string_view twin = twinOf(what, environmentLanguage());
    for (std::string_view part : {std::string_view(kProgram), std::string_view(": "), twin, std::string_view("\n")}) {
        // Standard error is unbuffered: the bytes go straight out, nothing
        // allocated on the way.
        std::fwrite(part.data(), 1, part.size(), stderr);
    }
}
