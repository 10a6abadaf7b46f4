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

/// The halving rule pixel by pixel: the lights of the block there is,
/// added left to right and top to bottom, their mean encoded by the formula.
std::vector<uint8_t> HalvedByTheRule(const std::vector<uint8_t>& rgb, int32_t width, int32_t height) {
  const int32_t halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
  std::vector<uint8_t> out(static_cast<size_t>(halfWidth) * halfHeight * 3);
  for (int32_t y = 0; y < halfHeight; ++y) {
    for (int32_t x = 0; x < halfWidth; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        double sum = 0.0;
        int samples = 0;
        for (int32_t dy = 0; dy < 2 && 2 * y + dy < height; ++dy) {
          for (int32_t dx = 0; dx < 2 && 2 * x + dx < width; ++dx, ++samples) {
            sum += LinearOfSrgb(rgb[(static_cast<size_t>(2 * y + dy) * width + 2 * x + dx) * 3 + channel]);
          }
        }
        out[(static_cast<size_t>(y) * halfWidth + x) * 3 + channel] = SrgbOfLinear(sum / samples);
      }
    }
  }
  return out;
}

TEST(Smoothing, HalvingByColoursAndByIndicesFollowsTheRule) {
  // A few colours in runs, so that blocks repeat the last one, are of one
  // colour, or mix; odd sides give edge blocks of one and two pixels.
  Palette palette{};
  std::mt19937_64 random(11);
  for (uint8_t& byte : palette) byte = static_cast<uint8_t>(random());
  palette[5 * 4] = palette[5 * 4 + 1] = palette[5 * 4 + 2] = 0;  // black, and a value shared with others
  palette[6 * 4 + 1] = palette[7 * 4 + 1];                       // one channel alike, the others not
  const LightTable light = LinearLightTable();
  const IndexLight table = IndexLightOf(palette, light);
  const struct {
    int32_t width, height;
  } sizes[] = {{1, 1}, {2, 2}, {1, 7}, {9, 1}, {16, 12}, {33, 17}, {254, 255}};
  for (const auto& size : sizes) {
    std::vector<uint8_t> indices(static_cast<size_t>(size.width) * size.height);
    uint8_t index = 0;
    for (uint8_t& i : indices) {
      if (random() % 4 == 0) index = static_cast<uint8_t>(random() % 3 == 0 ? random() : 5 + random() % 3);
      i = index;
    }
    std::vector<uint8_t> rgb(indices.size() * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
      for (int channel = 0; channel < 3; ++channel)
        rgb[i * 3 + channel] = palette[indices[i] * 4 + 2 - channel];
    }
    const std::vector<uint8_t> expected = HalvedByTheRule(rgb, size.width, size.height);
    std::vector<uint8_t> byColours(expected.size()), byIndices(expected.size());
    HalveInLinearLight(rgb.data(), size.width, size.height, static_cast<size_t>(size.width) * 3,
                       byColours.data(), light);
    HalveIndicesInLinearLight(indices.data(), size.width, size.height, static_cast<size_t>(size.width),
                              byIndices.data(), table, light);
    EXPECT_EQ(byColours, expected) << size.width << " x " << size.height;
    EXPECT_EQ(byIndices, expected) << size.width << " x " << size.height;
  }
}

}  // namespace
