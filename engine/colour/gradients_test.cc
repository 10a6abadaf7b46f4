#include "engine/colour/gradients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/colour/colour_test_support.h"
#include "engine/colour/palette.h"

namespace {

TEST(Gradients, EveryNameGivesItsPaletteAndTheRainbowIsTheBuiltInOne) {
  const auto names = GradientNames();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names.front(), "rainbow");
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  for (auto name : names) EXPECT_TRUE(GradientOfName(name)) << name;
  EXPECT_EQ(GradientOfName("rainbow"), ColoursOf(BuiltinPalette()));
  for (const char* unknown : {"", "Rainbow", "rainbow ", "none"})
    EXPECT_FALSE(GradientOfName(unknown)) << unknown;
}

TEST(Gradients, NamedGradientsChangeGentlyAllTheWayRound) {
  // No step between neighbours that shows as a band edge, and no seam where
  // the cycle closes: the step from the last entry to the first is no larger
  // than the largest inside. Each uses dark and light.
  for (auto name : GradientNames()) {
    if (name == "rainbow") continue;
    const CycleColours colours = *GradientOfName(name);
    auto step = [&colours](int e) {
      const Rgb& a = colours[e];
      const Rgb& b = colours[(e + 1) % kColourCycle];
      return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
    };
    int largestInside = 0, darkest = 255 * 3, lightest = 0;
    for (int e = 0; e + 1 < kColourCycle; ++e) largestInside = std::max(largestInside, step(e));
    for (const Rgb& c : colours) {
      darkest = std::min(darkest, c.red + c.green + c.blue);
      lightest = std::max(lightest, c.red + c.green + c.blue);
    }
    EXPECT_LE(largestInside, 64) << name;
    EXPECT_LE(step(kColourCycle - 1), largestInside) << name;
    EXPECT_LT(darkest, 150) << name;
    EXPECT_GT(lightest, 450) << name;
  }
}

TEST(Gradients, KeyColoursAreSpreadEvenlyAndMixedBetween) {
  const Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0};
  const Rgb two[] = {black, white};
  const CycleColours mono = CyclicGradient(two);
  EXPECT_EQ(mono[0], black);
  EXPECT_EQ(mono[60], white);                 // q = 1
  EXPECT_EQ(mono[30], (Rgb{128, 128, 128}));  // q = 0.5: 127.5 rounds up
  EXPECT_EQ(mono[90], (Rgb{128, 128, 128}));  // white half-way back to black
  EXPECT_EQ(mono[1], (Rgb{4, 4, 4}));         // q = 1/60: 255 / 60 = 4.25
  const Rgb one[] = {red};
  for (const Rgb& c : CyclicGradient(one)) EXPECT_EQ(c, red);
  EXPECT_EQ(CyclicGradient({}), CycleColours{});
  // 120 key colours are the entries themselves.
  CycleColours keys;
  for (int e = 0; e < kColourCycle; ++e)
    keys[e] = Rgb{static_cast<uint8_t>(e), static_cast<uint8_t>(2 * e), 7};
  EXPECT_EQ(CyclicGradient(keys), keys);
}

}  // namespace
