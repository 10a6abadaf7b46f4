/*
 * Checks how a grid is thinned to a bounded number of samples and how their escape counts become
 * colour positions. The step search is tested alone, against tables and a separate sample count.
 * The other tests feed hand-made rows to a CountHistogram, then read its positions, where inside
 * samples must not weigh on the escaped ones.
 */
#include "engine/colour/histogram_colouring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int64_t Samples(int64_t width, int64_t height, int64_t k) {
  return ((width + k - 1) / k) * ((height + k - 1) / k);
}

TEST(HistogramColouring, SampleStepIsTheSmallestThatKeepsAMillionSamples) {
  const struct {
    // For 4097 x 4096, step 4 leaves 1025 x 1024 samples, just over 1024 x 1024, so the step is 5.
    int64_t width, height, step;
  } cases[] = {
      {1024, 1024, 1},       {1025, 1024, 2}, {4096, 4096, 4}, {4097, 4096, 5}, {1 << 20, 1, 1},
      {(1 << 20) + 1, 1, 2}, {1, 1, 1},       {0, 5, 1},       {5, -1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HistogramSampleStep(c.width, c.height), c.step) << c.width << " x " << c.height;
  // Large grids (a poster with smoothing): k fits, and k - 1 does not.
  const int64_t big = int64_t{1} << 31;
  for (auto [width, height] : std::vector<std::pair<int64_t, int64_t>>{
           {big - 1, big - 1}, {3 * big, 7}, {12345, 67890}, {big, 1}, {99999, 99999}}) {
    const int64_t k = HistogramSampleStep(width, height);
    EXPECT_LE(Samples(width, height, k), kMostHistogramSamples) << width << " x " << height;
    // Each of these grids has more than 2^20 pixels, so k is at least 2 and k - 1 never divides by
    // zero.
    EXPECT_GT(Samples(width, height, k - 1), kMostHistogramSamples) << width << " x " << height;
  }
}

TEST(HistogramColouring, PositionsAreTheShareOfEscapedSamplesAtOrBelowEachCount) {
  // Four escaped samples of counts 1 to 4 and two inside.
  CountHistogram histogram(6, 1);
  const uint8_t row[] = {3, 128, 1, 4, 2, 128};
  histogram.AddRow(row);
  const CountPositions p = histogram.Positions();
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(p[1], 29.0);  // floor(119 x 1/4)
  EXPECT_EQ(p[2], 59.0);  // floor(119 x 2/4)
  EXPECT_EQ(p[3], 89.0);  // floor(119 x 3/4)
  // No sample lies above 4, so the running share stays at 1.
  for (int n = 4; n < kStepCap; ++n) EXPECT_EQ(p[n], 119.0) << n;
  EXPECT_EQ(p[kStepCap], 128.0);
}

TEST(HistogramColouring, OnlyTheGridsSamplesCount) {
  // 2049 x 1024 takes every second pixel of every second row.
  CountHistogram histogram(2049, 1024);
  ASSERT_EQ(histogram.step(), 2);
  std::vector<uint8_t> row(2049);
  for (size_t i = 0; i < row.size(); ++i) row[i] = i % 2 == 0 ? 5 : 7;
  for (int64_t r = 0; r < 1024; ++r) {
    EXPECT_EQ(histogram.SamplesRow(r), r % 2 == 0);
    // AddRow skips columns itself but takes whatever row it is given, so the caller must choose
    // the rows.
    if (histogram.SamplesRow(r)) histogram.AddRow(row.data());
  }
  const CountPositions p = histogram.Positions();
  EXPECT_EQ(p[4], 0.0);
  // Were the 7s counted too, this would be 59.
  EXPECT_EQ(p[5], 119.0);  // every sample has count 5; the 7s lie between them
}

TEST(HistogramColouring, NoEscapedSampleGivesPositionZero) {
  CountHistogram histogram(3, 1);
  const uint8_t inside[] = {128, 128, 128};
  histogram.AddRow(inside);
  const CountPositions p = histogram.Positions();
  // With no escaped samples the share is set to 0 instead of dividing by zero.
  for (int n = 0; n < kStepCap; ++n) EXPECT_EQ(p[n], 0.0) << n;
  EXPECT_EQ(p[kStepCap], 128.0);
}

}  // namespace
