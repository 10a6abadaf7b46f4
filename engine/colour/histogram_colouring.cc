#include "engine/colour/histogram_colouring.h"

#include <cmath>

namespace {

int64_t CeilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

/// ceil(width / k) x ceil(height / k) <= kMostHistogramSamples, tested by
/// division so that no product can overflow.
bool FewEnoughSamples(int64_t width, int64_t height, int64_t k) {
  const int64_t across = CeilDiv(width, k), down = CeilDiv(height, k);
  return across <= kMostHistogramSamples / down;
}

/// The highest position an escaped count takes: the last of the 120 colours.
constexpr double kHighestPosition = kColourCycle - 1;

}  // namespace

int64_t HistogramSampleStep(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return 1;
  // The sample count falls as k grows and is 1 at k = max(width, height):
  // search for the first k that is few enough.
  int64_t low = 1, high = width > height ? width : height;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (FewEnoughSamples(width, height, middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

CountHistogram::CountHistogram(int64_t width, int64_t height)
    : width_(width > 0 ? width : 0), step_(HistogramSampleStep(width, height)) {}

void CountHistogram::AddRow(const uint8_t* counts) {
  for (int64_t i = 0; i < width_; i += step_) {
    const int n = counts[i] < kStepCap ? counts[i] : kStepCap;
    ++samplesOfCount_[n];
  }
}

void CountHistogram::AddSampleRow(const uint8_t* samples) {
  const int64_t columns = CeilDiv(width_, step_);
  for (int64_t i = 0; i < columns; ++i) ++samplesOfCount_[samples[i] < kStepCap ? samples[i] : kStepCap];
}

CountPositions CountHistogram::Positions() const {
  uint64_t escaped = 0;
  for (int n = 0; n < kStepCap; ++n) escaped += samplesOfCount_[n];
  CountPositions positions;
  uint64_t atMost = 0;
  for (int n = 0; n < kStepCap; ++n) {
    atMost += samplesOfCount_[n];
    const double share = escaped == 0 ? 0.0 : static_cast<double>(atMost) / static_cast<double>(escaped);
    positions[n] = std::floor(kHighestPosition * share);
  }
  positions[kStepCap] = kStepCap;
  return positions;
}
