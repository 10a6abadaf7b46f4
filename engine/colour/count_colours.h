// The one place escape counts become what a picture stores: palette
// indices when every colour is a palette entry, else RGB colours. Cycle and
// histogram positions depend on the count alone, so each count's index and
// colour are found once per picture and looked up per pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "engine/colour/colouring.h"
#include "engine/map/palette_entries.h"
#include "engine/map/picture_rows.h"

class CountHistogram;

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

/// Adds the samples of a grid to histogram, each row of them that it
/// SamplesRow: rendered, or taken from counts already in memory.
using SampleGather = std::function<void(CountHistogram& histogram)>;

/// The position of each count under mode over a width x height grid (the
/// rendered one: with smoothing, the sample grid): p = n for kCount, and for
/// kSample, whose positions are each sample's own and leave these unused;
/// for kHistogram, the positions of the samples gather adds.
CountPositions CountPositionsOf(ColourMode mode, int64_t width, int64_t height, const SampleGather& gather);

/// CountPositionsOf for set rendered over frame: a histogram renders the
/// grid's samples first, a row of them at a time.
CountPositions CountPositionsOf(const Colouring& colouring, const CoefficientSet& set,
                                const PictureFrame& frame, const RenderMachine& machine);

/// Calls put(c, table[n]) for each of width counts n, from c = 0; a count
/// above kStepCap takes kStepCap's entry. The one loop from counts to what
/// a picture or a window shows of them.
template <typename Entry, typename Put>
void LookUpCounts(const std::array<Entry, kStepCap + 1>& table, const uint8_t* counts, int32_t width,
                  const Put& put) {
  for (int32_t c = 0; c < width; ++c) put(c, table[std::min<int>(counts[c], kStepCap)]);
}

/// The colours of width positions under colouring: 3 x width bytes, red,
/// green, blue, each ColourOfPosition.
void RgbOfPositions(const CycleColours& colours, const Colouring& colouring, const double* positions,
                    int32_t width, uint8_t* rgb);

/// The palette indices of width counts.
void IndicesOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* indices);

/// The colours of width counts: 3 x width bytes, red, green, blue.
void RgbOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* rgb);
