// The conversion through iconv, with the players' character type as the
// process's for as long as it takes, since transliteration follows the
// current locale; the one there before is put back. (newlocale() would
// leave the process's alone, but keeps a little memory for good whenever
// LOCPATH is set.)
#include "host/host.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// Whether the players chose a locale for the character type at all.
bool localeChosen() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (isSet(value)) return std::strcmp(value, "C") != 0 && std::strcmp(value, "POSIX") != 0;
    }
    return false;
}

bool isUtf8(std::string_view set) { return set == "UTF-8" || set == "utf8" || set == "UTF8" || set == "utf-8"; }

// The length of the UTF-8 character starting with this byte (1 for a stray one).
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string converted(const std::string& utf8, iconv_t cd) {
    std::string out;
    out.reserve(utf8.size());
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[256];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, sizeof buffer - toLeft);
        if (done != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // No stand-in for this character (or a broken one): a question mark.
        const std::size_t skip = std::min(inLeft, characterLength(static_cast<unsigned char>(*in)));
        in += skip;
        inLeft -= skip;
        out += '?';
    }
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, sizeof buffer - toLeft);
    return out;
}

}  // namespace

std::string inLocaleCharset(const std::string& utf8) {
    if (!localeChosen()) return utf8;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current ? current : "C";
    std::string out = utf8;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const std::string set = nl_langinfo(CODESET);
        if (!isUtf8(set)) {
            const iconv_t cd = iconv_open((set + "//TRANSLIT").c_str(), "UTF-8");
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                out = converted(utf8, cd);
                iconv_close(cd);
            }
        }
    }
    std::setlocale(LC_CTYPE, before.c_str());
    return out;
}
