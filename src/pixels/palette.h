// The 16 PC text colours: eight dim ones, then the same eight bright.
//
// Invariants: entry n is colour number n of the grid, as 0xRRGGBB.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::uint32_t, 16> kPcPalette;
