// The 8-bit palette bitmap: its two headers and its 256-entry palette, built
// in or read from a colormap text file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/escape_rules.h"
#include "engine/run_log.h"
#include "engine/settings.h"

constexpr int kPaletteEntries = 256;
constexpr uint32_t kPixelDataOffset = 1078;  ///< 14 + 40 + 256 x 4
constexpr int kColormapLineChars = 255;      ///< most characters one colormap read takes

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
/// built-in palette and a message naming pathForMessages. heldNumber, when
/// given, tells whether any colour line read held a number: lines without
/// one ("hello world") keep the colour before, black at the start.
Palette ColormapPalette(FILE* colormap, const char* pathForMessages, const MessageSink& messages,
                        bool* heldNumber = nullptr);

/// Tells messages that the colormap at path could not be used (problem,
/// the path as PrintableText shows it, for a picture's text may have named
/// it, the reason when there is one) and that the built-in colours are.
void ReportColormapProblem(const MessageSink& messages, const char* problem, const char* path,
                           const char* reason);

/// The 120 colours in use of a palette.
CycleColours ColoursOf(const Palette& palette);

/// The palette of 120 colours given directly. Entries 120 to 255, which no
/// pixel uses, are filled as the palette they came from would have them:
/// black after the built-in colours, else entry 0 repeated as a colormap
/// file fills them; so a picture re-rendered from its recorded colours has
/// the very same palette.
Palette PaletteOf(const CycleColours& colours);

/// Writes the headers of a width x height bitmap and its palette at the
/// start of an open file, which is then at the pixel data.
void WriteBitmapHead(FILE* bitmap, int32_t width, int32_t height, const Palette& palette);

/// The palette indices of width escape counts: count mod kColourCycle.
void PaletteIndices(const uint8_t* counts, int32_t width, uint8_t* indices);
