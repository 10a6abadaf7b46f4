// The 8-bit palette bitmap: its two headers and its 256-entry palette, built
// in or read from a colormap text file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

constexpr int kPaletteEntries = 256;
constexpr int kColourCycle = 120;         ///< colours in use; pixel = count mod 120
constexpr uint32_t kPixelDataOffset = 1078;  ///< 14 + 40 + 256 x 4
constexpr int kColormapLineChars = 255;   ///< most characters one colormap read takes

/// 256 palette entries as they lie in the file: blue, green, red, 0.
using Palette = std::array<uint8_t, kPaletteEntries * 4>;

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

/// The built-in rainbow: six ramps of 20 around the colour wheel, then black.
Palette BuiltinPalette();

/// The palette of a colormap text file: its first 120 colours in reverse
/// order, then the 120th colour repeated. colormap is open for reading. A
/// file without a colour, or one that cannot be read (a folder), gives the
/// built-in palette and a message naming pathForMessages.
Palette ColormapPalette(FILE* colormap, const char* pathForMessages);

/// Creates name (truncating it), writes headers and palette for the current
/// settings and returns the file positioned at the pixel data, or null when
/// the file cannot be created (errno tells why).
FILE* OpenBitmap(const char* name);

/// Writes the palette that the settings choose: a colormap file's or the
/// built-in one (with a message when the colormap cannot be opened).
void WritePalette(FILE* bitmap);
void WriteBuiltinPalette(FILE* bitmap);
void ReadColormap(FILE* bitmap, FILE* colormap);
