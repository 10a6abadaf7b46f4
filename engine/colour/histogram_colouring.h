// Equal-area colouring: each escape count's position is the share of the
// picture's escaped samples whose count is at most its own, so every colour
// covers about as much of the picture. The samples are a regular grid of at
// most kMostHistogramSamples pixels, so they can be computed before the first
// row of a large picture is written, in memory that does not grow with it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/colour/colouring.h"
#include "engine/map/escape_rules.h"

/// Most samples a histogram takes: 1024 x 1024.
constexpr int64_t kMostHistogramSamples = 1 << 20;

/// The step k between samples of a width x height grid: the smallest whole
/// number with ceil(width / k) x ceil(height / k) <= kMostHistogramSamples.
/// 1 for an empty grid.
int64_t HistogramSampleStep(int64_t width, int64_t height);

/// The escape counts of a grid's samples, the pixels (i, j) with i mod k = 0
/// and j mod k = 0.
class CountHistogram {
 public:
  /// For a width x height grid (the rendered one: with smoothing, the
  /// sample grid).
  CountHistogram(int64_t width, int64_t height);

  int64_t step() const { return step_; }
  /// True when row (0 = top) holds samples.
  bool SamplesRow(int64_t row) const { return row % step_ == 0; }
  /// Adds the samples of one row of width counts (0 to kStepCap); call it
  /// for each row that SamplesRow.
  void AddRow(const uint8_t* counts);
  /// Adds one row of samples alone, ceil(width / step) counts (as
  /// ComputeSampleRows gives them).
  void AddSampleRow(const uint8_t* samples);

  /// The positions: for n < kStepCap, floor(119 x C(n)), C(n) the share of
  /// escaped samples with count at most n; kStepCap for the inside. With no
  /// escaped sample every escaped count takes position 0.
  CountPositions Positions() const;

 private:
  int64_t width_;
  int64_t step_;
  std::array<uint64_t, kStepCap + 1> samplesOfCount_{};
};
