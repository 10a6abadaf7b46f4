// The one place escape counts become what a picture stores: palette
// indices when every colour is a palette entry, else RGB colours. Cycle and
// histogram positions depend on the count alone, so each count's index and
// colour are found once per picture and looked up per pixel.
#pragma once

#include <array>
#include <cstdint>

#include "engine/map/palette_entries.h"
#include "engine/colour/colouring.h"
#include "engine/map/picture_rows.h"

/// The colour of each escape count 0 to kStepCap.
using ColourOfCount = std::array<Rgb, kStepCap + 1>;

/// How each escape count is drawn in a picture.
struct CountColours {
  /// True when every colour is a palette entry (ColoursArePaletteEntries),
  /// so index holds each count's entry and the picture can stay 8-bit.
  bool paletteEntries = true;
  /// True when each count's entry is count mod 120, as in the default
  /// colouring: the indices are then found by the vector loop of the bitmap
  /// code, not looked up one by one.
  bool countModCycle = true;
  std::array<uint8_t, kStepCap + 1> index{};
  ColourOfCount colour{};
};

/// Each count's index and colour under colouring, positions giving each
/// count's position p.
CountColours CountColoursOf(const Palette& palette, const Colouring& colouring,
                            const CountPositions& positions);

/// The positions of a colouring whose positions depend on the count alone
/// (cycle, histogram) for set rendered over frame (the rendered grid: with
/// smoothing, the sample grid). Histogram renders the grid's samples first
/// (CountHistogram), a row of them at a time; smooth positions depend on
/// each pixel and are left at the cycle's.
CountPositions CountPositionsOf(const Colouring& colouring, const CoefficientSet& set,
                                const PictureFrame& frame, const RenderMachine& machine);

/// The colours of width positions under colouring: 3 x width bytes, red,
/// green, blue, each ColourOfPosition.
void RgbOfPositions(const CycleColours& colours, const Colouring& colouring, const double* positions,
                    int32_t width, uint8_t* rgb);

/// The palette indices of width counts.
void IndicesOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* indices);

/// The colours of width counts: 3 x width bytes, red, green, blue.
void RgbOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* rgb);
