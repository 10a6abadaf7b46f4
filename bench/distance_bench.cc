// What keeping each pixel's squared distance costs: the counts alone against
// the counts with distances, and each pixel's position by count (cycle)
// against its smooth position, from the distance with a log and a log2. Rows
// are kept in memory and not written, so the extra work is measured against
// the render alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_hooks.h"
#include "engine/colour/colouring.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/map/smooth_position.h"

namespace {

/// The heavy set (about 18 steps a pixel) and a light accepted one (about 6).
const char* const kSets[] = {"PTIIXRELJCXO", "PNOFUYIXOETS"};

PictureFrame SquareFrame(int64_t side) {
  PictureFrame frame;
  frame.width = frame.height = static_cast<int32_t>(side);
  return frame;
}

/// Counts alone (as every default picture) or with distances, rows handed on
/// and summed so that nothing is optimised away.
void RenderCounts(benchmark::State& state, bool withDistances) {
  const CoefficientSet set = DecodeLetters(kSets[state.range(1)], 12);
  const PictureFrame frame = SquareFrame(state.range(0));
  const RenderMachine machine{RenderKernel::kAuto, static_cast<int32_t>(state.range(2))};
  for (auto _ : state) {
    int64_t sum = 0;
    double distances = 0;
    if (withDistances) {
      ComputePictureRowsWithDistances(set, frame, machine, RowOrder::kTopFirst,
                                      [&](int32_t, const uint8_t* counts, const double* squaredDistances) {
                                        for (int32_t c = 0; c < frame.width; ++c) sum += counts[c];
                                        distances += squaredDistances[0];
                                        return true;
                                      });
    } else {
      ComputePictureRows(set, frame, machine, RowOrder::kTopFirst, [&](int32_t, const uint8_t* counts) {
        for (int32_t c = 0; c < frame.width; ++c) sum += counts[c];
        return true;
      });
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(distances);
  }
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(frame.width) * frame.height * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

/// Each pixel's position row by row, as a picture's colouring starts: by
/// count (cycle, a table look-up) or smooth, from the count and the distance
/// with a log and a log2 per escaped pixel.
void RenderPositions(benchmark::State& state, ColourMode mode) {
  const CoefficientSet set = DecodeLetters(kSets[state.range(1)], 12);
  const PictureFrame frame = SquareFrame(state.range(0));
  const RenderMachine machine{RenderKernel::kAuto, static_cast<int32_t>(state.range(2))};
  const CountPositions cycle = CyclePositions();
  const SamplePosition position = ColourModeRowOf(mode).samplePosition;
  std::vector<double> row(static_cast<size_t>(frame.width));
  for (auto _ : state) {
    if (position != nullptr) {
      ComputePictureRowsWithDistances(set, frame, machine, RowOrder::kTopFirst,
                                      [&](int32_t, const uint8_t* counts, const double* squaredDistances) {
                                        for (int32_t c = 0; c < frame.width; ++c)
                                          row[c] = position(counts[c], squaredDistances[c]);
                                        benchmark::DoNotOptimize(row.data());
                                        return true;
                                      });
    } else {
      ComputePictureRows(set, frame, machine, RowOrder::kTopFirst, [&](int32_t, const uint8_t* counts) {
        for (int32_t c = 0; c < frame.width; ++c) row[c] = cycle[counts[c]];
        benchmark::DoNotOptimize(row.data());
        return true;
      });
    }
  }
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(frame.width) * frame.height * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

/// 4096 x 4096 of each set, on one thread and on every processor (0).
void Sizes(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0})
    for (int set = 0; set < 2; ++set) b->Args({4096, set, threads});
  b->ArgNames({"side", "set", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(RenderCounts, counts_alone, false)->Apply(Sizes);
BENCHMARK_CAPTURE(RenderCounts, with_distances, true)->Apply(Sizes);
BENCHMARK_CAPTURE(RenderPositions, cycle, ColourMode::kCycle)->Apply(Sizes);
BENCHMARK_CAPTURE(RenderPositions, smooth, ColourMode::kSmooth)->Apply(Sizes);
