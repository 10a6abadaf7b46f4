// Rendering whole pictures of accepted sets: the scalar reference on one
// thread against the SIMD kernels, in map steps per second and as a fraction
// of the peak probe (peak_probe.h) measured right after, with the same kernel
// and threads, so that both see the same machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <tuple>
#include <vector>

#include "bench/bench_hooks.h"
#include "bench/peak_probe.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"

namespace {

/// The accepted sets with the most steps per pixel, where the steps are
/// nearly all the work: PTIIXRELJCXO takes about 18 on average.
const char* const kHeavySets[] = {"PTIIXRELJCXO", "KJNXBNCBWHEQ", "MVYTMEVFDWJN"};

/// Seconds the peak probe runs per chain count after each render benchmark.
constexpr double kProbeSeconds = 0.05;

/// Map steps in the picture of code at this size: the sum of its escape
/// counts (each count is the steps its pixel took), row by row, so that no
/// size needs the whole picture in memory.
double StepsOf(const char* code, int32_t width, int32_t height) {
  static std::map<std::tuple<const char*, int32_t, int32_t>, double> known;
  auto [place, fresh] = known.try_emplace({code, width, height}, 0.0);
  if (!fresh) return place->second;
  PictureFrame frame;
  frame.width = width;
  frame.height = height;
  double steps = 0;
  ComputePictureRows(DecodeLetters(code, 12), frame, RenderMachine{}, RowOrder::kTopFirst,
                     [&](int32_t, const uint8_t* counts) {
                       int64_t row = 0;
                       for (int32_t c = 0; c < width; ++c) row += counts[c];
                       steps += static_cast<double>(row);
                       return true;
                     });
  return place->second = steps;
}

/// Renders each of codes as a bitmap to /dev/null (every byte formatted and
/// written, no disk) and reports steps/s, pixels/s and of_peak.
template <size_t Count>
void RenderSets(benchmark::State& state, const char* const (&codes)[Count], RenderKernel kernel,
                int32_t threads) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  double steps = 0;
  for (const char* code : codes) steps += StepsOf(code, width, height);
  EngineSettings settings;
  settings.screenLevel = 0;
  settings.width = width;
  settings.height = height;
  settings.renderKernel = kernel;
  settings.renderThreads = threads;
  settings.outputName = "/dev/null";
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const char* code : codes) RenderPicture(settings, DecodeLetters(code, 12), MessageSink{});
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["steps/s"] =
      benchmark::Counter(steps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(Count) * width * height * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["threads"] = RenderThreadCount(threads);
  const double peak = PeakStepRate(kernel, RenderThreadCount(threads), kProbeSeconds);
  state.counters["peak"] = peak;
  state.counters["of_peak"] = steps * static_cast<double>(state.iterations()) / seconds / peak;
}

void RenderAcceptedSets(benchmark::State& state, RenderKernel kernel, int32_t threads) {
  RenderSets(state, kAcceptedSets, kernel, threads);
}

void RenderHeavySets(benchmark::State& state, RenderKernel kernel, int32_t threads) {
  RenderSets(state, kHeavySets, kernel, threads);
}

/// One heavy set at each size and thread count, for the scaling table and
/// plot (tools/plot_scaling.py reads these rows from the JSON output). The
/// largest size is written as it is computed, a few rows at a time.
void RenderScaling(benchmark::State& state) {
  static const char* const kOne[] = {"PTIIXRELJCXO"};
  RenderSets(state, kOne, RenderKernel::kAuto, static_cast<int32_t>(state.range(2)));
}

void ScalingSizes(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 2})
    for (int side : {0, 2048, 8192, 32768})
      b->Args({side == 0 ? 640 : side, side == 0 ? 480 : side, threads});
  b->ArgNames({"width", "height", "threads"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(RenderAcceptedSets, scalar_1_thread, RenderKernel::kScalar, 1)
    ->Args({640, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, sse2_1_thread, RenderKernel::kSse2, 1)
    ->Args({640, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, avx2_1_thread, RenderKernel::kAvx2, 1)
    ->Args({640, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, widest_1_thread, RenderKernel::kAuto, 1)
    ->Args({640, 480})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderAcceptedSets, fast_all_threads, RenderKernel::kAuto, 0)
    ->Args({640, 480})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderHeavySets, widest_all_threads, RenderKernel::kAuto, 0)
    ->Args({8192, 8192})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RenderScaling)->Apply(ScalingSizes);
