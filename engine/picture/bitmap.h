// The 8-bit palette bitmap: its two headers, then its 256-entry palette.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/map/palette_entries.h"

constexpr uint32_t kPixelDataOffset = 1078;  ///< 14 + 40 + 256 x 4

/// Bytes in one stored row: width rounded up to a multiple of 4 (0 for a
/// width below 1, which stores no pixels).
int64_t PaddedRowLength(int32_t width);

/// The bitmap file size the header gives for these settings.
int64_t BitmapFileSize(int32_t width, int32_t height);

/// False when a bitmap of this size cannot be stored: its file size must fit
/// the header's 32-bit field.
bool BitmapSizeFits(int32_t width, int32_t height);

/// The 54 bytes of file and information header for width x height.
std::array<uint8_t, 54> BitmapHeaders(int32_t width, int32_t height);

/// Writes the headers of a width x height bitmap and its palette at the
/// start of an open file, which is then at the pixel data.
void WriteBitmapHead(FILE* bitmap, int32_t width, int32_t height, const Palette& palette);
