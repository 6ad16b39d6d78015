// Windows: the user interface language from the user's settings, and a
// message box for a complaint that has no console to go to.
#include "host/host.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

namespace {

std::wstring wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// Standard error goes somewhere: a console, a file or a pipe.
bool standardErrorReaches() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return error != nullptr && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::string systemLanguageCode() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t code[16] = {};
    const int length = GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, code, 16);
    std::string ascii;
    for (int i = 0; i + 1 < length; ++i) ascii += static_cast<char>(code[i] < 128 ? code[i] : '?');
    return ascii;
}

bool showComplaintWithoutConsole(const std::string& line) {
    if (standardErrorReaches()) return false;
    MessageBoxW(nullptr, wide(line).c_str(), L"AMORICOMPATIBILIMETRO", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return true;
}
