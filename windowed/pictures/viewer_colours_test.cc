// The viewer's colours as the user changes them: Reverse reverses whatever
// is chosen, names follow the palette chosen (and are dropped when reversed
// colours are saved), what cannot be taken changes nothing, and cycling keeps
// the offset on the cycle.
#include "windowed/pictures/viewer_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"

namespace {

CycleColours Reversed(CycleColours colours) {
  std::reverse(colours.begin(), colours.end());
  return colours;
}

/// Colours that are no gradient's: every entry one grey.
Palette Grey() {
  CycleColours colours;
  colours.fill(Rgb{90, 90, 90});
  return PaletteOf(colours);
}

TEST(ViewerColoursTest, StartsInTheBuiltInPaletteNamedByItsGradient) {
  const ViewerColours colours;
  EXPECT_EQ(colours.InForce(), BuiltinPalette());
  EXPECT_EQ(colours.CurrentColouring(), Colouring{});
  EXPECT_FALSE(colours.Reversed());
  EXPECT_EQ(colours.CycleRate(), kDefaultCycleRate);
  EXPECT_EQ(GradientOfName(colours.Label()), ColoursOf(BuiltinPalette()));
  EXPECT_EQ(colours.Label(), kRainbowName);
}

TEST(ViewerColoursTest, ReverseReversesWhateverIsChosen) {
  ViewerColours colours;
  const CycleColours ocean = *GradientOfName("ocean");
  ASSERT_TRUE(colours.ChooseGradient("ocean"));
  EXPECT_EQ(ColoursOf(colours.InForce()), ocean);
  EXPECT_TRUE(colours.SetReversed(true));
  EXPECT_FALSE(colours.SetReversed(true));  // already reversed: no change to tell
  EXPECT_EQ(ColoursOf(colours.InForce()), Reversed(ocean));
  colours.Choose(Grey(), "/maps/grey.map");
  EXPECT_TRUE(colours.Reversed());
  EXPECT_EQ(colours.InForce(), PaletteOf(Reversed(ColoursOf(Grey()))));
  ASSERT_TRUE(colours.ChooseGradient("ember"));
  EXPECT_EQ(ColoursOf(colours.InForce()), Reversed(*GradientOfName("ember")));
  EXPECT_TRUE(colours.SetReversed(false));
  EXPECT_EQ(ColoursOf(colours.InForce()), *GradientOfName("ember"));
}

TEST(ViewerColoursTest, TheLabelNamesTheFileOrTheGradientOrThePicturesOwn) {
  const struct {
    const char* colormapPath;
    const char* paletteName;
    bool grey;  // else the rainbow's colours
    const char* label;
  } cases[] = {
      {"/maps/deep/blue.map", "", true, "blue.map"},
      {"blue.map", "", true, "blue.map"},
      {"/maps/blue.map", "ember", true, "blue.map"},  // the file first
      {"", "ember", true, "ember"},
      {"", "", true, "the picture's own"},
      {"", "", false, "rainbow"},  // colours that are a gradient's go by its name
  };
  for (const auto& c : cases) {
    ViewerColours colours;
    colours.Choose(c.grey ? Grey() : BuiltinPalette(), c.colormapPath, c.paletteName);
    EXPECT_EQ(colours.Label(), c.label) << c.colormapPath << " " << c.paletteName;
    EXPECT_EQ(colours.ColormapPath(), c.colormapPath);
  }
}

TEST(ViewerColoursTest, GradientsKeepTheirNameButTheRainbowNeedsNone) {
  ViewerColours colours;
  EXPECT_FALSE(colours.ChooseGradient("no such gradient"));
  EXPECT_EQ(colours.InForce(), BuiltinPalette());
  PictureText saved;
  ASSERT_TRUE(colours.ChooseGradient("moss"));
  colours.RecordIn(saved);
  EXPECT_EQ(saved.paletteName, "moss");
  ASSERT_TRUE(colours.ChooseGradient(std::string(kRainbowName)));
  colours.RecordIn(saved);
  EXPECT_EQ(saved.paletteName, "");
  EXPECT_EQ(colours.InForce(), PaletteOf(*GradientOfName(kRainbowName)));
}

TEST(ViewerColoursTest, ASavedPictureRecordsTheColoursNamesUnlessReversed) {
  for (const bool reversed : {false, true}) {
    ViewerColours colours;
    colours.Choose(Grey(), "/maps/grey.map", "moss");
    colours.SetMode(ColourMode::kSmooth);
    ASSERT_TRUE(colours.SetOffset(7.25));
    ASSERT_TRUE(colours.SetSpeed(1.5));
    colours.SetReversed(reversed);
    PictureText view;
    view.colormapPath = "left over";
    view.paletteName = "left over";
    colours.RecordIn(view);
    EXPECT_EQ(view.colouring, colours.CurrentColouring());
    EXPECT_EQ(view.colouring.mode, ColourMode::kSmooth);
    EXPECT_EQ(view.colormapPath, reversed ? "" : "/maps/grey.map");
    EXPECT_EQ(view.paletteName, reversed ? "" : "moss");
  }
}

TEST(ViewerColoursTest, WhatCannotBeTakenChangesNothing) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  ViewerColours colours;
  ASSERT_TRUE(colours.SetOffset(3));
  ASSERT_TRUE(colours.SetSpeed(2));
  for (const double offset : {inf, -inf, nan}) EXPECT_FALSE(colours.SetOffset(offset)) << offset;
  for (const double speed : {0.0, -1.0, inf, nan}) EXPECT_FALSE(colours.SetSpeed(speed)) << speed;
  EXPECT_EQ(colours.CurrentColouring().offset, 3);
  EXPECT_EQ(colours.CurrentColouring().speed, 2);
  colours.SetCycleRate(12.5);
  for (const double rate : {0.0, -3.0, inf, nan}) colours.SetCycleRate(rate);
  EXPECT_EQ(colours.CycleRate(), 12.5);
}

TEST(ViewerColoursTest, CyclingKeepsTheOffsetOnTheCycle) {
  const struct {
    double offset, rate, seconds, after;
  } cases[] = {
      {0, 10, 0.25, 2.5},  {2.5, 10, 12, 2.5},  // 120 colours on: the same place
      {119, 20, 0.1, 1},                        // over the end
      {1, 10, -0.5, 116},                       // a clock that went back stays on the cycle too
      {60, 240, 3600, 60},                      // an hour: still on the cycle
  };
  for (const auto& c : cases) {
    ViewerColours colours;
    colours.SetOffset(c.offset);
    colours.SetCycleRate(c.rate);
    EXPECT_TRUE(colours.AdvanceCycle(c.seconds));
    EXPECT_DOUBLE_EQ(colours.CurrentColouring().offset, c.after) << c.offset << " " << c.seconds;
    EXPECT_GE(colours.CurrentColouring().offset, 0);
    EXPECT_LT(colours.CurrentColouring().offset, kColourCycle);
  }
}

TEST(ViewerColoursTest, APictureOpensInItsOwnColouringAndColours) {
  Colouring colouring;
  colouring.mode = ColourMode::kHistogram;
  colouring.offset = 12;
  PictureText carried;  // its colours in it: the file is their name only
  carried.colouring = colouring;
  carried.palette = ColoursOf(Grey());
  carried.colormapPath = "/gone/grey.map";
  PictureText named;  // a gradient's name
  named.paletteName = "ember";
  PictureText file;  // a colormap file alone, to be read
  file.colormapPath = "/maps/file.map";
  PictureText builtin;

  ViewerColours colours;
  EXPECT_EQ(colours.Open(carried), "");
  EXPECT_EQ(colours.InForce(), Grey());
  EXPECT_EQ(colours.CurrentColouring(), colouring);
  EXPECT_EQ(colours.Label(), "grey.map");

  ViewerColours gradient;
  EXPECT_EQ(gradient.Open(named), "");
  EXPECT_EQ(ColoursOf(gradient.InForce()), *GradientOfName("ember"));
  EXPECT_EQ(gradient.Label(), "ember");

  ViewerColours toRead;
  EXPECT_EQ(toRead.Open(file), "/maps/file.map");
  EXPECT_EQ(toRead.InForce(), BuiltinPalette());  // until it is read

  ViewerColours plain;
  EXPECT_EQ(plain.Open(builtin), "");
  EXPECT_EQ(plain.InForce(), BuiltinPalette());
}

}  // namespace
