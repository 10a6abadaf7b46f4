/*
 * Checks the path from position to colour, where p becomes q = p x speed + offset, then a place on
 * the cycle, then a mixed colour, and also the text form of a Colouring. Expected values come from
 * the palette's own bytes, from sums done by hand, or from the plain floor and fmod definition,
 * which the quicker arithmetic in the header has to match exactly.
 */
#include "engine/colour/colouring.h"
#include "engine/colour/palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/colour/colour_test_support.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Colouring, DefaultCycleColouringIsThePaletteEntryOfTheCount) {
  std::mt19937 random(11);
  Palette random_palette{};
  // The fixed seed gives the same palette on each run. Its neighbouring entries are unrelated, so
  // an index off by one would very likely show.
  for (auto& byte : random_palette) byte = static_cast<uint8_t>(random());
  for (const Palette& palette : {BuiltinPalette(), random_palette}) {
    const CycleColours colours = ColoursOf(palette);
    const CountPositions positions = CyclePositions();
    for (int n = 0; n <= kStepCap; ++n) {
      // An entry takes four bytes with blue first, so red is read from stored[2]. Count 121, for
      // one, is entry 1 and starts at byte 4.
      const uint8_t* stored = &palette[static_cast<size_t>(n % kColourCycle) * 4];
      const Rgb expected{stored[2], stored[1], stored[0]};
      EXPECT_EQ(ColourOfPosition(colours, Colouring{}, positions[n]), expected) << n;
    }
  }
}

TEST(Colouring, TheBridgeKeepsTheBuiltInPaletteAndItsColours) {
  const CycleColours rainbow = ColoursOf(BuiltinPalette());
  EXPECT_EQ(rainbow[0], (Rgb{255, 0, 0}));
  EXPECT_EQ(rainbow[20], (Rgb{255, 255, 0}));
  EXPECT_EQ(rainbow[119], (Rgb{255, 0, 12}));  // 255 - trunc(19 x 12.8)
  EXPECT_EQ(PaletteOf(rainbow), BuiltinPalette());
}

TEST(Colouring, ColoursMixBetweenNeighboursAndWrapAroundTheCycle) {
  CycleColours colours{};
  colours[0] = {0, 0, 0};
  colours[1] = {255, 100, 1};
  colours[2] = {10, 10, 10};
  // Entry 119 is set because it neighbours entry 0 across the wrap. For p = 0 and offset -0.5, q
  // is -0.5, i is -1 and floor(-1 / 120) is -1, so the entry is -1 + 120 = 119 with t = 0.5, which
  // gives half of 10, 20, 30.
  colours[119] = {10, 20, 30};
  const struct {
    double p, speed, offset;
    Rgb expected;
  } cases[] = {
      {0.5, 1, 0, {128, 50, 1}},  // 127.5 + 0.5 and 0.5 + 0.5 round up
      {0.25, 1, 0, {64, 25, 0}},  // 63.75, 25, 0.25
      {1, 1, 0, {255, 100, 1}},
      {0, 1, -0.5, {5, 10, 15}},   // i = -1: entry 119 half-way to entry 0
      {0, 1, -120, {0, 0, 0}},     // a whole cycle back
      {1, 1, -241, {0, 0, 0}},     // i = -240
      {0.5, 2, 0, {255, 100, 1}},  // speed scales p before the offset
      {121, 1, 0, {255, 100, 1}},
      {128, 1, 0, colours[8]},       // the inside, as today
      {0, 1, -1e-20, {0, 0, 0}},     // q - floor(q) rounds to 1: entry 119 all the way to 0
      {0, 1, kInfinity, {0, 0, 0}},  // not finite: entry 0
      {0, kInfinity, 0, {0, 0, 0}},  // 0 x inf is NaN: entry 0
      {1, 1, 1e300, colours[static_cast<int>(std::fmod(1e300 + 1, 120.0))]},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourOfPosition(colours, Colouring{ColourMode::kSmooth, c.speed, c.offset}, c.p), c.expected)
        << "p " << c.p << ", speed " << c.speed << ", offset " << c.offset;
  }
}

TEST(Colouring, PlacesStayOnTheCycleForAnyPosition) {
  const double qs[] = {0,     -0.0,  119.999999, -1e-300, -1e-20,    1e15 + 0.5,
                       -1e18, 1e308, -1e308,     kNaN,    -kInfinity};
  for (double q : qs) {
    // NaN and the infinity leave through the finite check, and values beyond 2^31 take the fmod
    // branch. -1e-20 has floor -1, and q - i rounds to exactly 1, which is why the upper bound on
    // t includes 1.
    const CyclePlace place = PlaceOnCycle(q, kColourCycle);
    EXPECT_GE(place.entry, 0) << q;
    EXPECT_LT(place.entry, kColourCycle) << q;
    EXPECT_GE(place.t, 0.0) << q;
    EXPECT_LE(place.t, 1.0) << q;
  }
  // 1e15 lies below 2^52, where doubles still hold halves, so the fraction survives in the fmod
  // branch.
  EXPECT_EQ(PlaceOnCycle(1e15 + 0.5, kColourCycle).t, 0.5);
  // fmod(-1e18, 120) is -40, and adding the length brings it to 80.
  EXPECT_EQ(PlaceOnCycle(-1e18, kColourCycle).entry, 80);  // -1e18 = -8333333333333334 x 120 + 80
}

TEST(Colouring, PlacesAreFloorAndRemainderOfQ) {
  // The definition, i = floor(q), entry = i mod 120 taken non-negative,
  // t = q - i, against the place found: on both sides of zero, of whole
  // numbers, and of 2^52, where the place stops being found in integers.
  std::vector<double> qs = {0x1p52,  -0x1p52, 0x1p52 - 1, -0x1p52 + 1, 0x1p52 - 0.5, -0x1p52 + 0.5, 0x1p53,
                            -0x1p53, 1e-300,  -1e-300,    0.5,         -0.5,         119.5,         -119.5};
  for (double q = -1000; q <= 1000; q += 0.37) qs.push_back(q);
  // The nearest doubles on either side of a multiple of 120 are where a quotient one too high or
  // too low would show. Just below 120 the entry must be 119, just above it 0.
  for (int n = -3; n <= 3; ++n)
    qs.insert(qs.end(), {std::nextafter(120.0 * n, -1e9), std::nextafter(120.0 * n, 1e9)});
  for (double q : qs) {
    const double i = std::floor(q);
    // fmod keeps the sign of i, hence the 120 added to negative results: i = -1 gives -1, then
    // 119.
    double entry = std::fmod(i, 120.0);
    if (entry < 0) entry += 120;
    const CyclePlace place = PlaceOnCycle(q, kColourCycle);
    EXPECT_EQ(place.entry, static_cast<int>(entry)) << q;
    EXPECT_EQ(place.t, q - i) << q;
  }
}

TEST(Colouring, MixingRoundsHalvesUp) {
  for (int a : {0, 1, 127, 254, 255})
    for (int b : {0, 1, 128, 255})
      for (double t : {0.0, 0.25, 0.5, 1.0 / 3, 0.999, 1.0}) {
        const double mixed = (1.0 - t) * a + t * b;
        // MixChannel truncates where this takes the floor; the two agree because the sum is never
        // negative. Values 0 and 1 at t = 0.5 give 0.5 + 0.5 = 1, the half rounded up.
        EXPECT_EQ(MixChannel(a, b, t), std::floor(mixed + 0.5)) << a << " " << b << " " << t;
      }
}

TEST(Colouring, WholeSpeedAndOffsetKeepCycleAndHistogramOnPaletteEntries) {
  const struct {
    Colouring colouring;
    bool entries;
  } cases[] = {
      {{ColourMode::kCycle, 1, 0}, true},          {{ColourMode::kHistogram, 2, -3}, true},
      {{ColourMode::kCycle, 7, 1e17}, true},       {{ColourMode::kSmooth, 1, 0}, false},
      {{ColourMode::kCycle, 1.5, 0}, false},       {{ColourMode::kHistogram, 1, 0.25}, false},
      {{ColourMode::kCycle, kInfinity, 0}, false}, {{ColourMode::kCycle, 1, kNaN}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColoursArePaletteEntries(c.colouring), c.entries)
        << ColourModeName(c.colouring.mode) << " " << c.colouring.speed << " " << c.colouring.offset;
    // A colouring refused above may fall between entries, so t = 0 is asked only of the accepted
    // ones. The offset 1e17 is accepted because doubles that large are whole.
    if (!c.entries) continue;
    // Every whole position (all cycle and histogram positions are) lands on an entry.
    for (int p = 0; p <= kStepCap; ++p) EXPECT_EQ(PlaceOfPosition(p, c.colouring).t, 0.0) << p;
  }
}

}  // namespace

TEST(ColouringText, ReadsBackAsTheSameDoublesAndRefusesWhatIsNotOne) {
  // 5e-324 is the smallest double above 0, so it is the least speed that can pass the parser's
  // test.
  const Colouring round[] = {
      {ColourMode::kHistogram, 1.5, 30.0},
      {ColourMode::kCycle, 0.1, -1e-300},
      {ColourMode::kCycle, 1.0 / 3.0, 2.0 / 3.0 * 1e17},
      {ColourMode::kHistogram, 5e-324, -0.0},
      {ColourMode::kSmooth, 1.5, 30.0},
  };
  for (const Colouring& c : round) {
    const std::string text = ColouringText(c);
    const std::optional<Colouring> read = ParseColouringText(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, c) << text;
    // -0.0 and 0.0 compare equal, so a lost sign would pass the equality above.
    EXPECT_EQ(std::signbit(read->offset), std::signbit(c.offset)) << text;
  }
  EXPECT_EQ(ColouringText({ColourMode::kHistogram, 1.5, 30.0}), "histogram 1.5 30");
  // The double space leaves the speed empty, "cycle 1 0 0" leaves "0 0" as the offset, and 1e400
  // is beyond the largest double.
  for (const char* bad :
       {"", "cycle", "cycle 1", "cycle 1 0 0", "cycle  1 0", "smoothe 1 0", "cycle 0 0", "cycle -1 0",
        "cycle 1 nan", "cycle inf 0", "cycle 1 0x10", "Cycle 1 0", "cycle 1 +1", "cycle 1 1e400"}) {
    EXPECT_FALSE(ParseColouringText(bad)) << bad;
  }
}
