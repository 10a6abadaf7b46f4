// Rendering whole pictures of accepted sets: the scalar reference on one
// thread against the widest kernel on every core, in map steps per second.
#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

#include "bench/bench_hooks.h"
#include "engine/letter_code.h"
#include "engine/picture_rows.h"
#include "engine/renderer.h"

namespace {

/// Map steps in the pictures of all accepted sets at this size: the sum of
/// their escape counts (each count is the steps its pixel took).
double StepsOfAllSets(int32_t width, int32_t height) {
  static std::map<std::pair<int32_t, int32_t>, double> known;
  auto [place, fresh] = known.try_emplace({width, height}, 0.0);
  if (!fresh) return place->second;
  PictureFrame frame;
  frame.width = width;
  frame.height = height;
  std::vector<uint8_t> counts;
  double steps = 0;
  for (const char* code : kAcceptedSets) {
    RenderToMemory(DecodeLetters(code, 12), frame, RenderMachine{}, RowOrder::kTopFirst,
                   PixelValues::kEscapeCounts, counts);
    for (uint8_t n : counts) steps += n;
  }
  return place->second = steps;
}

void RenderAcceptedSets(benchmark::State& state, RenderKernel kernel, int32_t threads) {
  ResetEngine();
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  const double steps = StepsOfAllSets(width, height);
  EngineSettings settings;
  settings.screenLevel = 0;
  settings.width = width;
  settings.height = height;
  settings.renderKernel = kernel;
  settings.renderThreads = threads;
  SetField(settings.outputName, "/dev/null");  // every byte formatted and written, no disk
  for (auto _ : state) {
    for (const char* code : kAcceptedSets) RenderPicture(settings, DecodeLetters(code, 12), MessageSink{});
  }
  state.counters["steps/s"] = benchmark::Counter(steps * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["pixels/s"] = benchmark::Counter(
      9.0 * width * height * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(RenderAcceptedSets, scalar_1_thread, RenderKernel::kScalar, 1)
    ->Args({640, 480})->Args({4096, 4096})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, sse2_1_thread, RenderKernel::kSse2, 1)
    ->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, avx2_1_thread, RenderKernel::kAvx2, 1)
    ->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, widest_1_thread, RenderKernel::kAuto, 1)
    ->Args({640, 480})->Args({4096, 4096})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, fast_all_threads, RenderKernel::kAuto, 0)
    ->Args({640, 480})->Args({4096, 4096})->Unit(benchmark::kMillisecond)->UseRealTime();
