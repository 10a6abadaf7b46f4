/*
 * Works out once per picture what each escape count looks like, then turns rows of counts or
 * positions into index or RGB bytes. CountPositionsOf comes first, rendering samples only for a
 * histogram; its result goes into CountColoursOf, whose tables the per-row functions read. Smooth
 * rows use RgbOfPositions instead, as their positions belong to the samples and not to the counts.
 */
#include "engine/colour/count_colours.h"

#include <algorithm>

#include "engine/colour/histogram_colouring.h"
#include "engine/colour/palette.h"

CountColours CountColoursOf(const Palette& palette, const Colouring& colouring,
                            const CountPositions& positions) {
  CountColours colours;
  colours.paletteEntries = ColoursArePaletteEntries(colouring);
  const CycleColours cycle = ColoursOf(palette);
  for (int n = 0; n <= kStepCap; ++n) {
    const CyclePlace place = PlaceOfPosition(positions[n], colouring);
    // With blending this is only the lower of the two entries mixed, so index gives the full
    // colour only when paletteEntries is true.
    colours.index[n] = static_cast<uint8_t>(place.entry);
    colours.colour[n] = ColourAtPlace(cycle.data(), kColourCycle, place);
    // One mismatch clears the flag for the rest of the loop. An offset of 240 keeps it, while
    // speed 3 clears it at n = 1, whose entry is 3. Offset 0.5 keeps it too, so the flag says
    // nothing about blending.
    colours.countModCycle = colours.countModCycle && colours.index[n] == n % kColourCycle;
  }
  return colours;
}

CountPositions CountPositionsOf(ColourMode mode, int64_t width, int64_t height, const SampleGather& gather) {
  switch (ColourModeRowOf(mode).positions) {
    case PositionRule::kCount:
    case PositionRule::kSample: return CyclePositions();
    case PositionRule::kHistogram: break;
  }
  // Negative sizes count as an empty grid.
  CountHistogram histogram(std::max<int64_t>(width, 0), std::max<int64_t>(height, 0));
  gather(histogram);
  return histogram.Positions();
}

CountPositions CountPositionsOf(const Colouring& colouring, const CoefficientSet& set,
                                const PictureFrame& frame, const RenderMachine& machine) {
  // The histogram is built before this runs and sets the row step, so the render delivers the rows
  // it expects.
  return CountPositionsOf(colouring.mode, frame.width, frame.height, [&](CountHistogram& histogram) {
    ComputeSampleRows(set, frame, machine, static_cast<int32_t>(histogram.step()),
                      [&](int32_t, const uint8_t* samples) {
                        histogram.AddSampleRow(samples);
                        return true;
                      });
  });
}

void RgbOfPositions(const CycleColours& colours, const Colouring& colouring, const double* positions,
                    int32_t width, uint8_t* rgb) {
  for (int32_t c = 0; c < width; ++c) {
    const Rgb colour = ColourOfPosition(colours, colouring, positions[c]);
    rgb[3 * c] = colour.red;
    rgb[3 * c + 1] = colour.green;
    rgb[3 * c + 2] = colour.blue;
  }
}

void IndicesOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* indices) {
  if (colours.countModCycle) return PaletteIndices(counts, width, indices);
  LookUpCounts(colours.index, counts, width, [indices](int32_t c, uint8_t index) { indices[c] = index; });
}

void RgbOfCounts(const CountColours& colours, const uint8_t* counts, int32_t width, uint8_t* rgb) {
  LookUpCounts(colours.colour, counts, width, [rgb](int32_t c, const Rgb& colour) {
    rgb[3 * c] = colour.red;
    rgb[3 * c + 1] = colour.green;
    rgb[3 * c + 2] = colour.blue;
  });
}
