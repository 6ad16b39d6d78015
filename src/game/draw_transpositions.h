// The 81 transpositions of nine slots as byte shuffles of a 16-byte vector,
// for the kernels that hold a reordering as one byte per slot: row 9a + b
// exchanges slots a and b and keeps every other byte in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct alignas(16) ShuffleRow {
    unsigned char bytes[16];
};

constexpr std::array<ShuffleRow, 81> kTranspositions = [] {
    std::array<ShuffleRow, 81> rows{};
    for (int a = 0; a < 9; ++a) {
        for (int b = 0; b < 9; ++b) {
            ShuffleRow& row = rows[static_cast<std::size_t>(9 * a + b)];
            for (int i = 0; i < 16; ++i) row.bytes[i] = static_cast<unsigned char>(i);
            row.bytes[a] = static_cast<unsigned char>(b);
            row.bytes[b] = static_cast<unsigned char>(a);
        }
    }
    return rows;
}();

// A reordering held one byte per slot, as the draw's nibbles.
inline std::uint64_t nibblesOfBytes(const unsigned char* bytes) {
    std::uint64_t out = 0;
    for (int i = 0; i < 9; ++i) out |= static_cast<std::uint64_t>(bytes[i]) << (4 * i);
    return out;
}
