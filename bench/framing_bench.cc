// What --frame auto costs: a seeded random run of 10 pictures at the default
// size, with each picture framed on its slow region and without, and each of
// those pictures rendered alone both ways. A framed picture pays for its
// preview (1/16 of its pixels) and, zoomed onto the slow region, for more
// slow pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_hooks.h"
#include "engine/finds/engine.h"
#include "engine/finds/renderer.h"
#include "engine/map/framing.h"
#include "engine/map/letter_code.h"

namespace {

constexpr int32_t kPictures = 10;
constexpr uint32_t kSeed = 1;

/// One seeded run of kPictures pictures at the default settings, quiet.
void FramedRandomRun(benchmark::State& state, bool framed) {
  ScratchFolder folder;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Engine engine;
    engine.settings.screenLevel = 0;
    engine.settings.countLimit = kPictures;
    engine.settings.autoFrame = framed;
    engine.SeedRandom(kSeed);
    engine.RunRandom();
    ForgetPictures(state);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["ms/picture"] = 1e3 * seconds / static_cast<double>(state.iterations()) / kPictures;
}

/// The codes of that run's pictures, in order.
const std::vector<std::string>& RunCodes() {
  static const std::vector<std::string> codes = RandomRunCodes(kSeed, kPictures);
  return codes;
}

/// The run's picture number state.range(0) alone, framed (its preview
/// included) or not; its code is the benchmark's label.
void FramedPicture(benchmark::State& state, bool framed) {
  const std::string& code = RunCodes().at(static_cast<size_t>(state.range(0)));
  const CoefficientSet set = DecodeLetters(code.c_str(), code.size());
  ScratchFolder folder;
  EngineSettings settings;
  settings.screenLevel = 0;
  for (auto _ : state) {
    if (framed) {
      RenderPicture(FramedSettings(settings, set), set, MessageSink{});
    } else {
      RenderPicture(settings, set, MessageSink{});
    }
    ForgetPictures(state);
  }
  state.SetLabel(code);
}

/// The steps of the map a picture of set over frame takes: the work of its
/// render, whatever the machine's load.
double StepsOf(const CoefficientSet& set, const PictureFrame& frame) {
  std::vector<uint8_t> counts;
  RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts);
  double steps = 0;
  for (const uint8_t n : counts) steps += n;
  return steps;
}

/// The preview and the choice of frame alone, for the run's pictures in
/// turn; and the map steps of their pictures framed and not, the preview's
/// among the framed ones.
void FramedViewAlone(benchmark::State& state) {
  std::vector<CoefficientSet> sets;
  for (const std::string& code : RunCodes()) sets.push_back(DecodeLetters(code.c_str(), code.size()));
  const PictureFrame view;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const CoefficientSet& set : sets) benchmark::DoNotOptimize(FramedView(set, view, RenderMachine{}));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["ms/picture"] = 1e3 * seconds / static_cast<double>(state.iterations()) / kPictures;
  double unframed = 0, framed = 0;
  for (const CoefficientSet& set : sets) {
    unframed += StepsOf(set, view);
    framed += StepsOf(set, PreviewOf(view)) + StepsOf(set, FramedView(set, view, RenderMachine{}));
  }
  state.counters["steps/picture"] = unframed / kPictures;
  state.counters["framed_steps/picture"] = framed / kPictures;
}

}  // namespace

BENCHMARK_CAPTURE(FramedRandomRun, default_view, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FramedRandomRun, framed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FramedViewAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FramedPicture, default_view, false)
    ->DenseRange(0, kPictures - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FramedPicture, framed, true)
    ->DenseRange(0, kPictures - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
