/*
 * Checks the tables built per count and the rows drawn from them against entries worked out by
 * hand on a ramp palette. The histogram case renders a small picture twice, once through
 * CountPositionsOf and once to memory, and compares the positions that the two sets of counts
 * give.
 */
#include "engine/colour/count_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/colour/histogram_colouring.h"
#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"

namespace {

/// A palette whose entry e is (e, 2e, 255 - e).
Palette Ramp() {
  CycleColours colours;
  // Up to e = 119 the channels stay within a byte, with 2e at most 238 and 255 - e at least 136,
  // and red alone tells which entry a colour came from.
  for (int e = 0; e < kColourCycle; ++e)
    colours[e] = Rgb{static_cast<uint8_t>(e), static_cast<uint8_t>(2 * e), static_cast<uint8_t>(255 - e)};
  return PaletteOf(colours);
}

}  // namespace

TEST(CountColours, TheDefaultIsTheCountModuloTheCycleAndWholeShiftsStayEntries) {
  const uint8_t counts[] = {0, 1, 119, 120, 127, 128};
  uint8_t indices[std::size(counts)];
  const struct {
    Colouring colouring;
    int expected[std::size(counts)];
  } cases[] = {
      {{}, {0, 1, 119, 0, 7, 8}},
      {{ColourMode::kCycle, 3.0, -7.0}, {113, 116, 110, 113, 14, 17}},  // (3n - 7) mod 120
      {{ColourMode::kCycle, 1.0, 240.0}, {0, 1, 119, 0, 7, 8}},
  };
  for (const auto& c : cases) {
    const CountColours colours = CountColoursOf(Ramp(), c.colouring, CyclePositions());
    EXPECT_TRUE(colours.paletteEntries);
    IndicesOfCounts(colours, counts, static_cast<int32_t>(std::size(counts)), indices);
    // For speed 3 and offset -7, count 0 gives -7, which wraps to 113, and count 128 gives 377,
    // which is 17 past three cycles.
    for (size_t i = 0; i < std::size(counts); ++i) {
      EXPECT_EQ(indices[i], c.expected[i]) << "count " << int(counts[i]) << " speed " << c.colouring.speed;
      const int e = c.expected[i];
      EXPECT_EQ(colours.colour[counts[i]], (Rgb{uint8_t(e), uint8_t(2 * e), uint8_t(255 - e)}));
    }
  }
}

TEST(CountColours, BlendedColoursMixTheTwoEntriesAroundThePosition) {
  const Colouring half{ColourMode::kCycle, 1.0, 0.5};
  const CountColours colours = CountColoursOf(Ramp(), half, CyclePositions());
  EXPECT_FALSE(colours.paletteEntries);
  const uint8_t counts[] = {10, 119};
  uint8_t rgb[6];
  RgbOfCounts(colours, counts, 2, rgb);
  // 10.5: floor(10.5 + 0.5) = 11, floor(21 + 0.5) = 21, floor(244.5 + 0.5) = 245.
  const uint8_t expected[] = {11, 21, 245, 60, 119, 196};  // 119.5 blends entries 119 and 0
  // Between entries 119 and 0, red is 59.5 and blue 195.5, both rounded up, and green is exactly
  // 119.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rgb[i], expected[i]) << i;
}

TEST(CountColours, HistogramPositionsComeFromTheRenderedPicture) {
  const CoefficientSet set = DecodeLetters("UIESNULXLARA", 12);
  const PictureFrame frame{-1.5, 2.5, 1, -2, 16, 8};
  const CountPositions positions =
      CountPositionsOf(Colouring{ColourMode::kHistogram, 1, 0}, set, frame, RenderMachine{});
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(
      RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, pixels));
  CountHistogram histogram(16, 8);
  // The picture has 16 counts a row, so row r starts at 16r. Escape counts are requested above
  // because palette indices would fold 120 onto 0.
  for (int r = 0; r < 8; ++r) histogram.AddRow(&pixels[static_cast<size_t>(r) * 16]);
  EXPECT_EQ(positions, histogram.Positions());
  EXPECT_EQ(positions[kStepCap], kStepCap);
  EXPECT_GT(std::set<double>(positions.begin(), positions.end()).size(), 3u) << "a picture, not a flat field";
  // The default mode takes the counts themselves as positions, whatever the picture.
  EXPECT_EQ(CountPositionsOf(Colouring{}, set, frame, RenderMachine{}), CyclePositions());
}
