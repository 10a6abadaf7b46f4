#include "engine/video/cycle_video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/colour/coloured_rows.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"

namespace {

/// A map with a wide slow region, odd in width, and tall enough that two
/// threads each recolour a band of its rows.
PictureText Look(ColourMode mode, int32_t smoothing, double speed, double offset) {
  PictureText text;
  text.set = DecodeLetters("UIESNULXLARA", 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 61, 131};
  text.smoothing = smoothing;
  text.colouring = Colouring{mode, speed, offset};
  return text;
}

constexpr RenderMachine kTwoThreads{RenderKernel::kAuto, 2};

/// The picture text stores, by the one path every picture takes, as RGB: a
/// picture of palette indices given as its entries' colours.
std::vector<uint8_t> PictureRgb(const PictureText& text, const Palette& palette) {
  const size_t rowBytes = static_cast<size_t>(text.frame.width) * 3;
  std::vector<uint8_t> rgb(rowBytes * text.frame.height);
  const bool stored = StoredAsRgb(text);
  EXPECT_TRUE(ComputeColouredRows(text, palette, RenderMachine{}, [&](int32_t row, const uint8_t* pixels) {
    uint8_t* out = rgb.data() + rowBytes * row;
    if (stored) {
      memcpy(out, pixels, rowBytes);
      return true;
    }
    for (int32_t x = 0; x < text.frame.width; ++x) {
      const uint8_t* entry = &palette[static_cast<size_t>(pixels[x]) * 4];
      out[3 * x] = entry[2];
      out[3 * x + 1] = entry[1];
      out[3 * x + 2] = entry[0];
    }
    return true;
  }));
  return rgb;
}

std::vector<uint8_t> FrameRgb(const CyclingPicture& picture, double offset) {
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width()) * picture.height() * 3);
  picture.RgbAt(offset, rgb.data());
  return rgb;
}

TEST(CycleVideo, FrameKIsThePictureRecolouredAtTheOffsetKTimesTheRateOverTheFps) {
  const Palette ocean = PaletteOf(*GradientOfName("ocean"));
  struct Case {
    const char* name;
    PictureText look;
    Palette palette;
    double rate;
  };
  const Case cases[] = {
      {"cycle", Look(ColourMode::kCycle, 0, 1, 0), BuiltinPalette(), 7.5},
      {"cycle backwards, offset 3", Look(ColourMode::kCycle, 0, 1, 3), ocean, -7.5},
      {"cycle at speed 0.3", Look(ColourMode::kCycle, 0, 0.3, 0), ocean, 7.5},
      {"cycle smoothed", Look(ColourMode::kCycle, 3, 1, 0), ocean, 7.5},
      {"smooth", Look(ColourMode::kSmooth, 0, 1, 0.5), ocean, 7.5},
      {"smooth smoothed", Look(ColourMode::kSmooth, 2, 2.5, 0), BuiltinPalette(), -7.5},
      {"histogram", Look(ColourMode::kHistogram, 0, 1, 0), ocean, 7.5},
      {"histogram smoothed", Look(ColourMode::kHistogram, 2, 1, 0), ocean, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CyclingPicture picture(c.look, c.palette, kTwoThreads);
    const CycleFrames frames{c.look.colouring.offset, c.rate, 30, 100, 0};
    // Frame 4 moves a whole entry: palette entries again for cycle and
    // histogram; the others fall between two.
    for (const int64_t k : {0, 1, 2, 4, 37}) {
      SCOPED_TRACE(k);
      const double offset = c.look.colouring.offset + static_cast<double>(k) * c.rate / 30;
      EXPECT_EQ(frames.OffsetAt(k), offset);
      EXPECT_TRUE(FrameRgb(picture, offset) == PictureRgb(picture.LookAt(offset), c.palette));
    }
  }
}

TEST(CycleVideo, ThreadsRecolourTheSameBytes) {
  const PictureText look = Look(ColourMode::kSmooth, 0, 1, 0);
  const Palette palette = BuiltinPalette();
  EXPECT_TRUE(FrameRgb(CyclingPicture(look, palette, RenderMachine{RenderKernel::kAuto, 1}), 2.25) ==
              FrameRgb(CyclingPicture(look, palette, RenderMachine{RenderKernel::kAuto, 3}), 2.25));
}

TEST(CycleVideo, ALoopIsWholePeriodsNearestTheLengthAsked) {
  struct Case {
    double seconds, rate, fps;
    int64_t periods, count;
  };
  const Case cases[] = {
      {10, 12, 30, 1, 300},     // a period of exactly 10 s
      {10, -12, 30, 1, 300},    // either way
      {25, 12, 30, 3, 900},     // 2.5 periods: halves up
      {24.9, 12, 30, 2, 600},   // 2.49: down
      {10, 7, 30, 1, 514},      // 17.14 s a period: 514.29 frames, to the nearest
      {1, 1000, 24, 8, 23},     // 8.33 periods of 0.12 s: 0.96 s, 23.04 frames
      {0.01, 12, 30, 1, 300},   // at least one period
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate << " entries a second, " << c.fps << " fps");
    const std::optional<CycleLoop> loop = CycleLoopOf(c.seconds, c.rate, c.fps);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->periods, c.periods);
    EXPECT_EQ(loop->count, c.count);
  }
  // A period longer than the longest video, and rates no cycle has.
  EXPECT_FALSE(CycleLoopOf(10, 1e-5, 30));
  EXPECT_FALSE(CycleLoopOf(10, 0, 30));
  EXPECT_FALSE(CycleLoopOf(10, MostCycleRate() * 2, 30));
}

TEST(CycleVideo, ALoopsFrameAfterTheLastIsTheFirst) {
  const Palette palette = PaletteOf(*GradientOfName("ocean"));
  for (const ColourMode mode : {ColourMode::kCycle, ColourMode::kSmooth}) {
    SCOPED_TRACE(ColourModeName(mode));
    const PictureText look = Look(mode, 0, 1, 0.3);
    const CyclingPicture picture(look, palette, kTwoThreads);
    for (const double rate : {7.0, -7.0, 1234.5}) {
      SCOPED_TRACE(rate);
      const CycleLoop loop = *CycleLoopOf(10, rate, 30);
      const CycleFrames frames{0.3, rate, 30, loop.count, loop.periods};
      EXPECT_EQ(frames.OffsetAt(loop.count), frames.OffsetAt(0));
      EXPECT_EQ(frames.OffsetAt(2 * loop.count + 1), frames.OffsetAt(1));
      const std::vector<uint8_t> first = FrameRgb(picture, frames.OffsetAt(0));
      EXPECT_TRUE(FrameRgb(picture, frames.OffsetAt(loop.count)) == first);
      EXPECT_FALSE(FrameRgb(picture, frames.OffsetAt(loop.count - 1)) == first);
      // The rate the loop keeps is the one asked for, to within a frame
      // over the whole video.
      const double moved = static_cast<double>(loop.periods) * kColourCycle;
      EXPECT_NEAR(moved / loop.count * 30, std::fabs(rate), std::fabs(rate) / loop.count + 1e-9);
    }
  }
}

TEST(CycleVideo, RatesACycleMayHave) {
  for (const double rate : {0.001, -0.001, 1.0, -250.5, MostCycleRate(), -MostCycleRate()}) EXPECT_TRUE(UsableCycleRate(rate)) << rate;
  for (const double rate : {0.0, -0.0, MostCycleRate() * 1.0001, HUGE_VAL, -HUGE_VAL, std::nan("")})
    EXPECT_FALSE(UsableCycleRate(rate)) << rate;
}

}  // namespace
