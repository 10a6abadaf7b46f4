#include "engine/smoothing.h"

#include <algorithm>
#include <cmath>

namespace {

/// The sRGB transfer curve's constants.
constexpr double kLinearKnee = 0.04045;     ///< below: the straight part, encoded
constexpr double kEncodedKnee = 0.0031308;  ///< below: the straight part, linear
constexpr double kSlope = 12.92;
constexpr double kOffset = 0.055;
constexpr double kGamma = 2.4;
constexpr double kFullScale = 255.0;

}  // namespace

double LinearOfSrgb(uint8_t value) {
  const double c = value / kFullScale;
  return c <= kLinearKnee ? c / kSlope : std::pow((c + kOffset) / (1.0 + kOffset), kGamma);
}

uint8_t SrgbOfLinear(double linear) {
  const double c = linear <= kEncodedKnee ? kSlope * linear
                                          : (1.0 + kOffset) * std::pow(linear, 1.0 / kGamma) - kOffset;
  return static_cast<uint8_t>(std::clamp(std::floor(c * kFullScale + 0.5), 0.0, kFullScale));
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

void SampleAverager::TakeRow(uint8_t* rgb) {
  const double samples = static_cast<double>(samples_) * samples_;
  for (size_t i = 0; i < sums_.size(); ++i) {
    rgb[i] = SrgbOfLinear(sums_[i] / samples);
    sums_[i] = 0.0;
  }
}
