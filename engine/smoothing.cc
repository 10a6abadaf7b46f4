#include "engine/smoothing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace {

/// The sRGB transfer curve's constants.
constexpr double kLinearKnee = 0.04045;     ///< below: the straight part, encoded
constexpr double kEncodedKnee = 0.0031308;  ///< below: the straight part, linear
constexpr double kSlope = 12.92;
constexpr double kOffset = 0.055;
constexpr double kGamma = 2.4;
constexpr double kFullScale = 255.0;

/// For each 8-bit value v, the least linear light that SrgbOfLinear turns
/// into v or more. SrgbOfLinear never falls as the light grows, so the value
/// of any light is the last threshold at or below it: eight comparisons
/// instead of a pow per channel, with the very same result.
struct EncodeThresholds {
  std::array<double, 256> least{};

  EncodeThresholds() {
    for (int v = 1; v < 256; ++v) least[v] = LeastLightGiving(static_cast<uint8_t>(v));
  }

  /// Bisection over the doubles from 0 to 1, which order like their bits.
  static double LeastLightGiving(uint8_t v) {
    uint64_t low = 0, high = std::bit_cast<uint64_t>(1.0);  // high gives 255 >= v
    while (low < high) {
      const uint64_t middle = low + (high - low) / 2;
      if (SrgbOfLinear(std::bit_cast<double>(middle)) >= v) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return std::bit_cast<double>(low);
  }

  uint8_t Encode(double linear) const {
    // The number of thresholds 1..255 at or below linear is the value.
    return static_cast<uint8_t>(std::upper_bound(least.begin() + 1, least.end(), linear) - least.begin() - 1);
  }
};

}  // namespace

double LinearOfSrgb(uint8_t value) {
  const double c = value / kFullScale;
  return c <= kLinearKnee ? c / kSlope : std::pow((c + kOffset) / (1.0 + kOffset), kGamma);
}

uint8_t SrgbOfLinear(double linear) {
  const double c = linear <= kEncodedKnee ? kSlope * linear
                                          : (1.0 + kOffset) * std::pow(linear, 1.0 / kGamma) - kOffset;
  if (!(c >= 0.0)) return 0;  // no light, and NaN, which no cast may take
  return static_cast<uint8_t>(std::min(std::floor(c * kFullScale + 0.5), kFullScale));
}

SampleAverager::SampleAverager(int32_t width, int32_t samples, const Palette& palette)
    : width_(width), samples_(samples), sums_(static_cast<size_t>(width) * 3, 0.0) {
  for (int count = 0; count <= kStepCap; ++count) {
    const uint8_t* entry = &palette[static_cast<size_t>(count % kColourCycle) * 4];  // blue, green, red
    light_[count] = {LinearOfSrgb(entry[2]), LinearOfSrgb(entry[1]), LinearOfSrgb(entry[0])};
  }
}

void SampleAverager::AddRow(const uint8_t* counts) {
  for (int32_t x = 0; x < width_; ++x) {
    double* sum = &sums_[static_cast<size_t>(x) * 3];
    const uint8_t* samples = counts + static_cast<size_t>(x) * samples_;
    for (int32_t i = 0; i < samples_; ++i) {
      const std::array<double, 3>& light = light_[std::min<int>(samples[i], kStepCap)];
      sum[0] += light[0];
      sum[1] += light[1];
      sum[2] += light[2];
    }
  }
}

uint8_t FastSrgbOfLinear(double linear) {
  static const EncodeThresholds thresholds;
  // Zero, negative and NaN take the formula; anything above the last
  // threshold, 1 and beyond included, is 255 either way.
  if (!(linear > 0.0)) return SrgbOfLinear(linear);
  return thresholds.Encode(linear);
}

void SampleAverager::TakeRow(uint8_t* rgb) {
  // Neighbours of one colour have the very same mean: each channel keeps
  // its last light and value.
  const double samples = static_cast<double>(samples_) * samples_;
  double lastLight[3] = {-1.0, -1.0, -1.0};
  uint8_t lastValue[3] = {};
  for (size_t i = 0; i < sums_.size(); ++i) {
    const double light = sums_[i] / samples;
    const size_t channel = i % 3;
    if (light != lastLight[channel]) {
      lastLight[channel] = light;
      lastValue[channel] = FastSrgbOfLinear(light);
    }
    rgb[i] = lastValue[channel];
    sums_[i] = 0.0;
  }
}
