/*
 * Checks gradients as closed rings of kColourCycle entries, where the last entry is a neighbour of
 * the first. Two tests walk the list of names and look each one up; the third calls CyclicGradient
 * directly with key colours whose mixes can be worked out by hand.
 */
#include "engine/gradients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/colour_test_support.h"

namespace {

TEST(Gradients, EveryNameGivesItsPaletteAndTheRainbowIsTheBuiltInOne) {
  const auto names = GradientNames();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names.front(), "rainbow");
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  for (auto name : names) EXPECT_TRUE(GradientOfName(name)) << name;
  EXPECT_EQ(GradientOfName("rainbow"), CycleColoursOfPalette(BuiltinPalette()));
  // Lookup is exact: neither a capital nor a trailing space is forgiven, and an empty name finds
  // nothing.
  for (const char* unknown : {"", "Rainbow", "rainbow ", "none"})
    EXPECT_FALSE(GradientOfName(unknown)) << unknown;
}

TEST(Gradients, NamedGradientsChangeGentlyAllTheWayRound) {
  // No step between neighbours, the last and first included, that shows as
  // a band edge; and each uses dark and light.
  for (auto name : GradientNames()) {
    if (name == "rainbow") continue;
    const CycleColours colours = *GradientOfName(name);
    int darkest = 255 * 3, lightest = 0;
    for (int e = 0; e < kColourCycle; ++e) {
      const Rgb& a = colours[e];
      const Rgb& b = colours[(e + 1) % kColourCycle];
      for (auto [x, y] : {std::pair{a.red, b.red}, {a.green, b.green}, {a.blue, b.blue}})
        EXPECT_LE(std::abs(x - y), 40) << name << " entry " << e;
      // Brightness is the plain channel sum, 0 to 765, so the bounds 150 and 450 mean 50 and 150
      // per channel on average.
      darkest = std::min(darkest, a.red + a.green + a.blue);
      lightest = std::max(lightest, a.red + a.green + a.blue);
    }
    EXPECT_LT(darkest, 150) << name;
    EXPECT_GT(lightest, 450) << name;
  }
}

TEST(Gradients, KeyColoursAreSpreadEvenlyAndMixedBetween) {
  const Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0};
  const Rgb two[] = {black, white};
  // Key k of n sits at entry 120 x k / n, here 0 and 60; past the last key the mix runs back to
  // the first.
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
  // Here q = e, so nothing is mixed; 2 x 119 = 238 still fits a byte.
  for (int e = 0; e < kColourCycle; ++e)
    keys[e] = Rgb{static_cast<uint8_t>(e), static_cast<uint8_t>(2 * e), 7};
  EXPECT_EQ(CyclicGradient(keys), keys);
}

}  // namespace
