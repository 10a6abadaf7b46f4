/*
 * Renders small pictures through ComputeColouredRows and compares the stored rows with colours
 * worked out one sample at a time from the escape of each point. Smooth colouring is checked plain
 * and with smoothing, where the samples of a pixel are averaged in linear light. Other tests watch
 * the rendered rows through the second callback, compare a histogram's positions with ones
 * gathered by hand, and hold the default colouring to the plain index renderer. The comparisons
 * are exact, so the fast row path must agree with the single-point one to the last bit wherever
 * positions are compared.
 */
#include "engine/colour/coloured_rows.h"
#include "engine/colour/palette.h"
#include "engine/map/smooth_position.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/colour/count_colours.h"
#include "engine/colour/gradients.h"
#include "engine/colour/histogram_colouring.h"
#include "engine/colour/smoothing.h"
#include "engine/map/escape.h"
#include "engine/map/letter_code.h"

namespace {

/// A picture of a map with a wide slow region, odd in size so that no row
/// is a whole SIMD register.
PictureText Picture(ColourMode mode, int32_t smoothing, double speed = 1.0, double offset = 0.0) {
  PictureText text;
  text.set = DecodeLetters("UIESNULXLARA", 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 41, 29};
  text.smoothing = smoothing;
  text.colouring = Colouring{mode, speed, offset};
  return text;
}

/// Every stored row, top first, one after another.
std::vector<uint8_t> StoredPixels(const PictureText& text, const Palette& palette) {
  std::vector<uint8_t> pixels;
  // A stored pixel takes 3 bytes as RGB and 1 as a palette index; the callback gets only a
  // pointer, so the row's length must be worked out here.
  const size_t rowBytes = static_cast<size_t>(text.frame.width) * (StoredAsRgb(text) ? 3 : 1);
  int32_t expectedRow = 0;
  EXPECT_TRUE(ComputeColouredRows(text, palette, RenderMachine{}, [&](int32_t row, const uint8_t* stored) {
    EXPECT_EQ(row, expectedRow++);
    // The bytes are copied during the call because the row's buffer is used again for the next
    // row.
    pixels.insert(pixels.end(), stored, stored + rowBytes);
    return true;
  }));
  EXPECT_EQ(expectedRow, text.frame.height);
  return pixels;
}

/// The colour of one sample of grid by the definition: the escape of its
/// point, its smooth position, its place on the cycle.
Rgb SmoothColourOfSample(const PictureText& text, const PictureFrame& grid, const CycleColours& colours,
                         int32_t c, int32_t r) {
  // The grid is passed apart from text because with smoothing the samples lie on the finer
  // RenderedGrid, not on text.frame.
  const View view = View::Of(grid);
  const Escape escape = EscapeOf<true>(text.set, view.X(c), view.Y(r));
  return ColourOfPosition(colours, text.colouring, SmoothPosition(escape.count, escape.squaredDistance));
}

}  // namespace

TEST(ColouredRows, SmoothColouringGivesEachPixelTheColourOfItsOwnPosition) {
  const Palette palette = PaletteOf(*GradientOfName("ocean"));
  const CycleColours colours = ColoursOf(palette);
  // The second picture has a fractional speed and a negative offset, so the expected and stored
  // colours must also agree on how positions are scaled, shifted and wrapped.
  for (const PictureText& text : {Picture(ColourMode::kSmooth, 0), Picture(ColourMode::kSmooth, 0, 2.5, -7.25)}) {
    ASSERT_TRUE(StoredAsRgb(text));
    const std::vector<uint8_t> pixels = StoredPixels(text, palette);
    for (int32_t r = 0; r < text.frame.height; ++r) {
      for (int32_t c = 0; c < text.frame.width; ++c) {
        const Rgb expected = SmoothColourOfSample(text, text.frame, colours, c, r);
        const uint8_t* got = &pixels[(static_cast<size_t>(r) * text.frame.width + c) * 3];
        ASSERT_EQ((Rgb{got[0], got[1], got[2]}), expected) << c << "," << r;
      }
    }
  }
}

TEST(ColouredRows, SmoothedSmoothColouringAveragesEachSamplesColourInLinearLight) {
  const Palette palette = BuiltinPalette();
  const CycleColours colours = ColoursOf(palette);
  const PictureText text = Picture(ColourMode::kSmooth, 3);
  const PictureFrame grid = RenderedGrid(text);
  const std::vector<uint8_t> pixels = StoredPixels(text, palette);
  for (int32_t r = 0; r < text.frame.height; ++r) {
    for (int32_t c = 0; c < text.frame.width; ++c) {
      std::array<double, 3> sum{};
      for (int32_t j = 0; j < 3; ++j) {
        for (int32_t i = 0; i < 3; ++i) {
          // Pixel c, r covers sample columns 3c to 3c + 2 and rows 3r to 3r + 2: pixel column 5
          // takes sample columns 15, 16 and 17.
          const Rgb sample = SmoothColourOfSample(text, grid, colours, 3 * c + i, 3 * r + j);
          sum[0] += LinearOfSrgb(sample.red);
          sum[1] += LinearOfSrgb(sample.green);
          sum[2] += LinearOfSrgb(sample.blue);
        }
      }
      const uint8_t* got = &pixels[(static_cast<size_t>(r) * text.frame.width + c) * 3];
      // The nine linear values are averaged first and turned back to sRGB once; averaging the
      // stored bytes instead would give darker mixes.
      for (int k = 0; k < 3; ++k) ASSERT_EQ(got[k], SrgbOfLinear(sum[k] / 9)) << c << "," << r << " " << k;
    }
  }
}

TEST(ColouredRows, SamplesAreSeenWithTheirPositionsOnlyInSmoothColouring) {
  for (const ColourMode mode : {ColourMode::kCycle, ColourMode::kSmooth, ColourMode::kHistogram}) {
    const PictureText text = Picture(mode, 2);
    const PictureFrame grid = RenderedGrid(text);
    int32_t rows = 0;
    // The row callback stores nothing but must return true, since false would stop the picture and
    // make the call return false.
    ASSERT_TRUE(ComputeColouredRows(
        text, BuiltinPalette(), RenderMachine{}, [](int32_t, const uint8_t*) { return true; },
        [&](int32_t row, const uint8_t* counts, const double* positions) {
          EXPECT_EQ(row, rows++);
          EXPECT_EQ(positions != nullptr, mode == ColourMode::kSmooth);
          const View view = View::Of(grid);
          // Every seventh column is enough of a check: 0 to 77 of the 82 samples in a row, on each
          // of the 58 rows.
          for (int32_t c = 0; c < grid.width; c += 7) {
            const Escape escape = EscapeOf<true>(text.set, view.X(c), view.Y(row));
            EXPECT_EQ(counts[c], escape.count);
            if (positions != nullptr) {
              EXPECT_EQ(positions[c], SmoothPosition(escape.count, escape.squaredDistance));
            }
          }
          return true;
        }));
    EXPECT_EQ(rows, grid.height);
  }
}

TEST(ColouredRows, AHistogramOfALargePictureLooksOnlyAtItsSamples) {
  // 2049 x 1025 needs a step of 2 to stay within a million samples.
  const CoefficientSet set = DecodeLetters("UIESNULXLARA", 12);
  const PictureFrame frame{-1.5, 2.5, 1, -2, 2049, 1025};
  // With a step of 2 about every other column and row counts: 1025 x 513, some 526,000 samples,
  // instead of the full 2.1 million.
  CountHistogram whole(frame.width, frame.height);
  ASSERT_EQ(whole.step(), 2);
  ComputePictureRows(set, frame, RenderMachine{}, RowOrder::kTopFirst, [&](int32_t row, const uint8_t* counts) {
    // Here the whole picture is rendered and unwanted rows are left out afterwards;
    // CountPositionsOf must reach the same table of positions.
    if (whole.SamplesRow(row)) whole.AddRow(counts);
    return true;
  });
  EXPECT_EQ(CountPositionsOf(Colouring{ColourMode::kHistogram, 1, 0}, set, frame, RenderMachine{}),
            whole.Positions());
}

TEST(ColouredRows, DefaultColouringStoresTheCountModuloTheCycle) {
  const PictureText text = Picture(ColourMode::kCycle, 0);
  ASSERT_FALSE(StoredAsRgb(text));
  std::vector<uint8_t> indices;
  // This path is given neither a colouring nor a palette, so equal bytes show that speed 1 and
  // offset 0 leave the plain indices unchanged.
  ASSERT_TRUE(RenderToMemory(text.set, text.frame, RenderMachine{}, RowOrder::kTopFirst,
                             PixelValues::kPaletteIndices, indices));
  EXPECT_EQ(StoredPixels(text, BuiltinPalette()), indices);
}
