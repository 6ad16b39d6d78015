// The PC keyboard's chart, written out here once by hand (scan code set 1,
// with the BIOS's codes for Shift, Ctrl and Alt), for every key test: the
// PC key table's own and each display's, which replay it rather than ask
// the code under test what a PC key gives.
//
// Invariants: kPcKeyChart has one row for each key without a character; a
// 0 is a combination the PC gives nothing for. kPcAltChart lists the
// character keys Alt combines with, by the character each gives on the US
// layout, and a few characters that give nothing with Alt.
#pragma once

#include <string>

#include "pc/pc_keys.h"

namespace pcchart {

inline std::string ext(int scan) { return scan ? std::string{'\0', static_cast<char>(scan)} : std::string{}; }

// The keys without a character: the scan codes alone, with Shift, with Ctrl
// and with Alt (0: the PC gives nothing).
struct ChartRow {
    PcKey key;
    int plain, shift, ctrl, alt;
};
inline constexpr ChartRow kPcKeyChart[] = {
    {PcKey::Up, 72, 72, 141, 152},        {PcKey::Down, 80, 80, 145, 160},   {PcKey::Left, 75, 75, 115, 155},
    {PcKey::Right, 77, 77, 116, 157},     {PcKey::Home, 71, 71, 119, 151},   {PcKey::End, 79, 79, 117, 159},
    {PcKey::PageUp, 73, 73, 132, 153},    {PcKey::PageDown, 81, 81, 118, 161}, {PcKey::Insert, 82, 82, 146, 162},
    {PcKey::Delete, 83, 83, 147, 163},    {PcKey::Centre, 76, 76, 143, 0},
    {PcKey::F1, 59, 84, 94, 104},  {PcKey::F2, 60, 85, 95, 105},  {PcKey::F3, 61, 86, 96, 106},
    {PcKey::F4, 62, 87, 97, 107},  {PcKey::F5, 63, 88, 98, 108},  {PcKey::F6, 64, 89, 99, 109},
    {PcKey::F7, 65, 90, 100, 110}, {PcKey::F8, 66, 91, 101, 111}, {PcKey::F9, 67, 92, 102, 112},
    {PcKey::F10, 68, 93, 103, 113}, {PcKey::F11, 133, 135, 137, 139}, {PcKey::F12, 134, 136, 138, 140},
};

// What the chart says a key without a character gives with a modifier.
inline std::string keyText(PcKey key, PcModifier modifier = PcModifier::None) {
    for (const ChartRow& row : kPcKeyChart) {
        if (row.key != key) continue;
        switch (modifier) {
        case PcModifier::None: return ext(row.plain);
        case PcModifier::Shift: return ext(row.shift);
        case PcModifier::Ctrl: return ext(row.ctrl);
        case PcModifier::Alt: return ext(row.alt);
        }
    }
    return "no such key in the chart";
}

// Alt with the character keys: the letters by row of the PC keyboard (Q..P
// 16 to 25, A..L 30 to 38, Z..M 44 to 50), then the other keys.
struct AltRow {
    char32_t ch;
    std::string text;
};
inline const AltRow kPcAltChart[] = {
    {U'q', ext(16)}, {U'w', ext(17)}, {U'e', ext(18)}, {U'r', ext(19)}, {U't', ext(20)}, {U'y', ext(21)},
    {U'u', ext(22)}, {U'i', ext(23)}, {U'o', ext(24)}, {U'p', ext(25)},
    {U'a', ext(30)}, {U's', ext(31)}, {U'd', ext(32)}, {U'f', ext(33)}, {U'g', ext(34)}, {U'h', ext(35)},
    {U'j', ext(36)}, {U'k', ext(37)}, {U'l', ext(38)},
    {U'z', ext(44)}, {U'x', ext(45)}, {U'c', ext(46)}, {U'v', ext(47)}, {U'b', ext(48)}, {U'n', ext(49)},
    {U'm', ext(50)},
    {U'1', ext(120)}, {U'2', ext(121)}, {U'3', ext(122)}, {U'4', ext(123)}, {U'5', ext(124)}, {U'6', ext(125)},
    {U'7', ext(126)}, {U'8', ext(127)}, {U'9', ext(128)}, {U'0', ext(129)},
    {U'-', ext(130)}, {U'=', ext(131)}, {U'[', ext(26)},  {U']', ext(27)},  {U';', ext(39)},
    {U'\'', ext(40)}, {U'`', ext(41)},  {U'\\', ext(43)}, {U',', ext(51)},  {U'.', ext(52)},
    {U'/', ext(53)},
    {8, ext(14)},     {127, ext(14)},   {13, ext(28)},    {9, ext(165)},    // Backspace, Enter, Tab
    {U' ', " "},                                                            // the space bar: a blank
    {U'!', ""},       {U'è', ""},       {1, ""},          {27, ""},
};

// What the chart says Alt with a character key gives (a capital letter as
// its small one).
inline std::string altText(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z') ch = ch - U'A' + U'a';
    for (const AltRow& row : kPcAltChart)
        if (row.ch == ch) return row.text;
    return "no such key in the chart";
}

// Shift with Tab.
inline std::string backTabText() { return ext(15); }

}  // namespace pcchart
