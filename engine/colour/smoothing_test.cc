#include "engine/colour/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(Smoothing, EightBitValuesSurviveTheTripThroughLinearLight) {
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(SrgbOfLinear(LinearOfSrgb(static_cast<uint8_t>(v))), v);
    EXPECT_EQ(FastSrgbOfLinear(LinearOfSrgb(static_cast<uint8_t>(v))), v);
  }
  // Half-way in linear light is much brighter than half-way in the numbers.
  EXPECT_EQ(SrgbOfLinear((LinearOfSrgb(0) + LinearOfSrgb(255)) / 2), 188);
}

TEST(Smoothing, TheTableEncodesEveryLightAsTheFormulaDoes) {
  // Around every place where the value steps, and at random in between.
  std::vector<double> lights = {0.0, -0.0, 1.0, 1e-300, 0.0031308, 0.999999999, 2.0, -1.0, NAN};
  for (double l = 1e-6; l < 1.0; l *= 1.001) {
    lights.push_back(l);
    lights.push_back(std::nextafter(l, 0.0));
  }
  for (int v = 1; v < 256; ++v) {
    // The least light that gives v, by the formula, and its neighbours.
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 200; ++i) {
      const double middle = (low + high) / 2;
      (SrgbOfLinear(middle) >= v ? high : low) = middle;
    }
    for (double l : {low, high, std::nextafter(high, 0.0), std::nextafter(high, 1.0)}) lights.push_back(l);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 100000; ++i) lights.push_back(unit(random));
  for (double l : lights) ASSERT_EQ(FastSrgbOfLinear(l), SrgbOfLinear(l)) << std::hexfloat << l;
}

TEST(Smoothing, AveragerTakesTheMeanOfEachBlockAndStartsAfresh) {
  Palette palette{};
  palette[1 * 4 + 2] = 255;  // count 1 (and 121): red
  palette[2 * 4 + 1] = 255;  // count 2: green
  SampleAverager averager(2, 2, palette);
  // Pixel 0: four reds; pixel 1: two greens, a red (121) and black (0).
  const uint8_t top[] = {1, 1, 2, 2};
  const uint8_t bottom[] = {1, 121, 121, 0};
  averager.AddRow(top);
  averager.AddRow(bottom);
  uint8_t rgb[6];
  averager.TakeRow(rgb);
  const uint8_t quarter = SrgbOfLinear(0.25), half = SrgbOfLinear(0.5);
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 6), (std::vector<uint8_t>{255, 0, 0, quarter, half, 0}));
  averager.AddRow(bottom);
  averager.AddRow(bottom);
  averager.TakeRow(rgb);
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 6), (std::vector<uint8_t>{255, 0, 0, half, 0, 0}));
}

}  // namespace
