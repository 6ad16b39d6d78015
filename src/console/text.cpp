// The text and number operations, counting codes as the 8-bit codes they
// are: never characters of a locale, so a code above 127 is one code and
// compares above every code below it.
#include "console/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isSkipped(unsigned char c) { return c == ' ' || c == 9 || c == 10 || c == 13; }
int clampCount(int n, std::size_t size) { return std::clamp(n, 0, static_cast<int>(size)); }
}  // namespace

Text numberText(double x) {
    double whole = std::nearbyint(x);
    Text digits = std::to_string(static_cast<long long>(std::fabs(whole)));
    return (whole < 0 ? "-" : " ") + digits;
}

// Reads sign, digits with one decimal point and an exponent (E or D), with
// the skipped codes allowed anywhere, and stops at the first code that
// cannot continue the number.
double textNumber(const Text& t) {
    Text clean;  // the number's codes in C form
    std::size_t i = 0;
    auto next = [&]() -> int {
        while (i < t.size() && isSkipped(static_cast<unsigned char>(t[i]))) ++i;
        return i < t.size() ? static_cast<unsigned char>(t[i]) : -1;
    };
    int c = next();
    if (c == '+' || c == '-') clean += static_cast<char>(c), ++i, c = next();
    bool anyDigit = false, point = false;
    while (c != -1 && (isDigit(static_cast<unsigned char>(c)) || (c == '.' && !point))) {
        if (c == '.') point = true;
        else anyDigit = true;
        clean += static_cast<char>(c);
        ++i;
        c = next();
    }
    if (!anyDigit) return 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        std::size_t mark = i;
        Text exponent = "e";
        ++i;
        c = next();
        if (c == '+' || c == '-') exponent += static_cast<char>(c), ++i, c = next();
        bool expDigit = false;
        while (c != -1 && isDigit(static_cast<unsigned char>(c))) exponent += static_cast<char>(c), expDigit = true, ++i, c = next();
        if (expDigit) clean += exponent;
        else i = mark;
    }
    return std::strtod(clean.c_str(), nullptr);
}

Text charText(int code) { return Text(1, static_cast<char>(code & 255)); }

Text leftPart(const Text& t, int n) { return t.substr(0, clampCount(n, t.size())); }

Text rightPart(const Text& t, int n) {
    int count = clampCount(n, t.size());
    return t.substr(t.size() - count);
}

Text middlePart(const Text& t, int start, int n) {
    if (start < 1 || static_cast<std::size_t>(start) > t.size()) return Text{};
    return t.substr(start - 1, clampCount(n, t.size()));
}

Text blanks(int n) { return Text(std::max(n, 0), ' '); }

Text upperCase(const Text& t) {
    Text out = t;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Text trimLeft(const Text& t) {
    std::size_t first = t.find_first_not_of(' ');
    return first == Text::npos ? Text{} : t.substr(first);
}

Text trimRight(const Text& t) {
    std::size_t last = t.find_last_not_of(' ');
    return last == Text::npos ? Text{} : t.substr(0, last + 1);
}

int compareText(const Text& a, const Text& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

double wholePart(double x) { return std::floor(x); }

Text rightAligned(const Text& t, int n) { return rightPart(blanks(n) + t, n); }

Text leftAligned(const Text& t, int n) { return leftPart(t + blanks(n), n); }
