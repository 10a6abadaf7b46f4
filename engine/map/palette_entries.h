// The 256 entries of a picture's palette and the rule that picks one for an
// escape count: the count modulo the colour cycle.
#pragma once

#include <array>
#include <cstdint>

constexpr int kPaletteEntries = 256;

/// 256 palette entries as they lie in a bitmap file: blue, green, red, 0.
using Palette = std::array<uint8_t, kPaletteEntries * 4>;

/// The palette indices of width escape counts: count mod kColourCycle.
void PaletteIndices(const uint8_t* counts, int32_t width, uint8_t* indices);
