/*
 * Drives the row pipeline with small compute and deliver callbacks that record what they are
 * given. Compute may run on several threads at once, so its tallies are atomic where helpers can
 * run, while deliver stays on the calling thread and uses plain variables. The tests pin down the
 * order of rows, the limit on rows held, and how a stop, a failed band or an empty picture ends
 * the call.
 */
#include "engine/map/row_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

namespace {

/// A row's counts that tell which row filled them.
void Fill(int32_t row, uint8_t* counts, int32_t width) {
  // Row 0 gives 0, 1, 2 and row 1 gives 7, 8, 9. The cast wraps at 256, so a row's first byte
  // repeats only 256 rows later.
  for (int32_t c = 0; c < width; ++c) counts[c] = static_cast<uint8_t>(row * 7 + c);
}

}  // namespace

TEST(ComputeRowsBottomUp, DeliversEveryRowOnceBottomUpWithFewRowsHeld) {
  // Among the edge cases, {13, 4, 2, 5} ends in a band of 3 rows, {7, 1, 8, 1} has more threads
  // than bands, {5, 6, 3, 40} shrinks to one band and so one thread, and a rowsPerBand of 0 is
  // taken as 1.
  const struct {
    int32_t height, width, threads, rowsPerBand;
  } cases[] = {{1, 5, 1, 1},  {10, 3, 1, 1},   {10, 3, 2, 1}, {7, 1, 8, 1},  {200, 17, 3, 1},
               {64, 0, 4, 2}, {500, 9, 2, 16}, {13, 4, 2, 5}, {5, 6, 3, 40}, {1, 2, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " rows, " << c.threads << " threads, bands of "
                                    << c.rowsPerBand);
    std::atomic<int32_t> held{0}, mostHeld{0};
    const BandCompute compute = [&](int32_t firstRow, int32_t rows, uint8_t* counts) {
      EXPECT_GE(firstRow - rows + 1, 0);
      for (int32_t i = 0; i < rows; ++i) Fill(firstRow - i, counts + i * c.width, c.width);
      const int32_t now = held += rows;
      // Raises mostHeld to now unless another thread has stored more; a failed exchange reloads
      // seen, and the test is made again.
      for (int32_t seen = mostHeld; now > seen && !mostHeld.compare_exchange_weak(seen, now);) {
      }
    };
    std::vector<int32_t> order;
    const RowDeliver deliver = [&](int32_t row, const uint8_t* counts) {
      std::vector<uint8_t> expected(static_cast<size_t>(c.width));
      Fill(row, expected.data(), c.width);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), counts)) << "row " << row;
      order.push_back(row);
      // Counted down before the band's slot is freed, so held never exceeds the rows the slots
      // have room for.
      --held;
      return true;
    };
    EXPECT_TRUE(ComputeRowsBottomUp(c.height, c.width, c.threads, c.rowsPerBand, compute, deliver));
    ASSERT_EQ(order.size(), static_cast<size_t>(c.height));
    for (int32_t i = 0; i < c.height; ++i) EXPECT_EQ(order[i], c.height - 1 - i);
    // For 500 rows, 2 threads and bands of 16, at most 2 x 4 x 16 = 128 rows may wait at once.
    EXPECT_LE(mostHeld.load(), std::max(1, c.threads * kBandsPerThread) * std::max(1, c.rowsPerBand));
  }
}

TEST(ComputeRowsBottomUp, AFalseFromDeliverStopsThePictureThere) {
  for (int32_t threads : {1, 2, 5}) {
    std::atomic<int32_t> computed{0};
    int32_t delivered = 0;
    const bool complete = ComputeRowsBottomUp(
        1000, 4, threads, 3, [&](int32_t, int32_t rows, uint8_t*) { computed += rows; },
        [&](int32_t row, const uint8_t*) {
          ++delivered;
          return row != 990;
        });
    EXPECT_FALSE(complete);
    EXPECT_EQ(delivered, 10) << threads << " threads";
    // Row 990 is the tenth delivered and opens the fourth band, so 12 rows are computed at least.
    // Helpers may run ahead only by the slots: with 2 threads the limit is 12 + 2 x 4 x 3 = 36.
    EXPECT_LE(computed.load(), 12 + threads * kBandsPerThread * 3) << "no rows computed far past the stop";
  }
}

TEST(ComputeRowsBottomUp, ABandThatFailsOnAnyThreadIsThrownOnTheCaller) {
  // Out of memory for a band's working room, on whichever thread computes it:
  // the caller gets the failure once every helper has ended, no row from the
  // failed band on is delivered, and the process goes on.
  for (int32_t threads : {1, 2, 5}) {
    std::vector<int32_t> order;
    const auto run = [&] {
      return ComputeRowsBottomUp(
          300, 4, threads, 2,
          [&](int32_t firstRow, int32_t, uint8_t*) {
            // Bands start at 299, 297 and so on, so 249 opens band 25, with 25 x 2 = 50 rows above
            // it.
            if (firstRow == 249) throw std::bad_alloc();
          },
          [&](int32_t row, const uint8_t*) {
            order.push_back(row);
            return true;
          });
    };
    EXPECT_THROW(run(), std::bad_alloc) << threads << " threads";
    // Rows from the top, in order, none from the failed band on; the failure
    // may stop the picture before every band above it has been delivered.
    EXPECT_LE(order.size(), 50u) << threads << " threads";
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], 299 - static_cast<int32_t>(i));
  }
}

TEST(ComputeRowsBottomUp, NothingForHeightsBelowOne) {
  for (int32_t height : {0, -4}) {
    int calls = 0;
    EXPECT_TRUE(ComputeRowsBottomUp(
        height, 3, 2, 4, [&](int32_t, int32_t, uint8_t*) { ++calls; },
        [&](int32_t, const uint8_t*) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);
  }
}

TEST(RenderThreadCount, TheSettingOrOnePerProcessorWithinBounds) {
  EXPECT_EQ(RenderThreadCount(1), 1);
  EXPECT_EQ(RenderThreadCount(3), 3);
  // The system may report 0 processors when it cannot tell; the result is then 1.
  EXPECT_GE(RenderThreadCount(0), 1);
  EXPECT_EQ(RenderThreadCount(0), RenderThreadCount(-2));
  EXPECT_EQ(RenderThreadCount(1 << 30), kMaxRenderThreads);
}
