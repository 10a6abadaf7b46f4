#include "windowed/pictures/view_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ViewTextTest, PlacesTellATenthOfAPixelApart) {
  const struct {
    PictureFrame frame;
    int places;
  } cases[] = {
      {{-5, 5, 5, -5, 800, 800}, 3},           // 0.0125 a pixel
      {{-5, 5, 3.75, -3.75, 1000, 750}, 3},    // exactly 0.01: a tenth is the third place
      {{-5, 5, 30, -30, 800, 60}, 3},          // the finer of the two directions
      {{0, 3e-12, 3e-12, 0, 1000, 1000}, 16},  // deep
      {{-1e6, 1e6, 1e6, -1e6, 200, 200}, 0},   // far out: whole numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownPlaces(c.frame), c.places) << c.frame.left << " " << c.frame.width;
    // Neighbouring pixel corners never show alike.
    const double pixel = (c.frame.right - c.frame.left) / c.frame.width;
    for (int column = 0; column < 5; ++column) {
      const double x = c.frame.left + column * pixel;
      EXPECT_NE(ViewNumberText(x, c.places), ViewNumberText(x + pixel, c.places)) << x;
    }
  }
}

TEST(ViewTextTest, NumbersAreRoundedWithoutNoise) {
  const struct {
    double value;
    int places;
    const char* text;
  } cases[] = {
      {-0.033333333333333215, 3, "-0.033"},  // a bound a zoom worked out
      {-0.20000000000000018, 4, "-0.2"},     // a point under the cursor
      {5, 3, "5"},
      {-3.75, 3, "-3.75"},
      {-1e-17, 3, "0"},  // no "-0"
      {0.0, 5, "0"},
      {1234.5678, 0, "1235"},
      {-0.234375, 5, "-0.234375"},  // exact and short: shown whole
      {0.1234567, 3, "0.123"},
      {0.1, 40, "0.1"},  // more places than the double holds: the shortest
      {0.30000000000000004, 30, "0.30000000000000004"},
      {1e300, 3, "1e+300"},  // past fixed notation
      {-2.5e17, 0, "-2.5e+17"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewNumberText(c.value, c.places), c.text) << c.value;
}

TEST(ViewTextTest, BoundsLineNamesEachBoundAndTheSizeWithSpacesThatDoNotBreak) {
  const struct {
    PictureFrame frame;
    const char* text;
  } cases[] = {
      {{-1.5, 2.5, 1, -2, 640, 480},
       "left\u00a0-1.5  right\u00a02.5  top\u00a01  bottom\u00a0-2  (640\u00a0x\u00a0480)"},
      {{-0.033333333333333215, 0.1, 0.25, -0.2, 1000, 750},  // a zoom's noise rounded away
       "left\u00a0-0.03333  right\u00a00.1  top\u00a00.25  bottom\u00a0-0.2  (1000\u00a0x\u00a0750)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewBoundsText(c.frame), c.text) << c.frame.left;
}

TEST(ViewTextTest, PointIsThePixelsTopLeftCorner) {
  const PictureFrame frame{-1.5, 2.5, 1, -2, 640, 480};  // 160 pixels a unit
  const struct {
    int32_t column, row;
    const char* text;
  } cases[] = {
      {0, 0, "x -1.5  y 1"},
      {240, 160, "x 0  y 0"},
      {1, 1, "x -1.49375  y 0.99375"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewPointText(frame, c.column, c.row), c.text) << c.column;
}

}  // namespace
