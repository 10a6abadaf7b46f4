// A whole random run of 10 pictures at the default settings, screen level 2,
// the screen going to a pipe: the straightforward program (scalar iteration
// on one thread, the plain search loop, a write and flush per message, a
// system call per stop poll) against the fast one (widest kernel on every
// core, candidates found ahead, gathered screen text, throttled stop poll).
// The same seed gives both the same sets and pictures.
//
// The fast run's time per picture is then split into its parts: the same
// run with pictures of one pixel (the search, the messages, the files opened
// and closed), the ten pictures rendered alone, and the map steps of those
// pictures at the peak probe's rate, which no render can beat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_hooks.h"
#include "bench/peak_probe.h"
#include "console/key_watch.h"
#include "console/screen_batch.h"
#include "engine/finds/engine.h"
#include "engine/finds/hooks.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"

namespace {

constexpr int32_t kPictures = 10;
constexpr uint32_t kSeed = 1;

/// Wall time per picture of the runs timed since start.
double MillisecondsPerPicture(std::chrono::steady_clock::time_point start, const benchmark::State& state) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return 1e3 * seconds / static_cast<double>(state.iterations()) / kPictures;
}

/// A random run's surroundings: the default settings at screen level 2 and
/// kPictures pictures, a scratch folder, the screen a drained pipe, the stop
/// test's input one no key reaches.
struct QuietRun {
  QuietRun() {
    settings.screenLevel = 2;
    settings.countLimit = kPictures;
  }

  /// Hooks as the console's: screen text gathered into batch, the stop test
  /// throttled.
  EngineHooks FastHooks(ScreenBatch& batch) {
    EngineHooks hooks;
    hooks.ScreenSink = [&batch](const char* text) { batch.Add(text); };
    hooks.StopRequested = [this] { return throttle.Due() && InputWaiting(input.fd()); };
    return hooks;
  }

  /// Hooks as a straightforward program's: a write and flush per message, a
  /// system call per stop poll.
  EngineHooks StraightforwardHooks() {
    EngineHooks hooks;
    hooks.ScreenSink = [this](const char* text) {
      fwrite(text, 1, strlen(text), screen.stream());
      fflush(screen.stream());
    };
    hooks.StopRequested = [this] { return InputWaiting(input.fd()); };
    return hooks;
  }

  /// One seeded run with hooks.
  void Run(const EngineHooks& hooks) {
    throttle = LookThrottle();
    Engine engine(hooks);
    engine.settings = settings;
    engine.SeedRandom(kSeed);
    engine.RunRandom();
  }

  EngineSettings settings;
  ScratchFolder folder;
  DrainedPipe screen;
  QuietInput input;
  LookThrottle throttle;
};

void RandomRun(benchmark::State& state, bool fast, int32_t threads) {
  QuietRun run;
  run.settings.renderKernel = fast ? RenderKernel::kAuto : RenderKernel::kScalar;
  run.settings.searchKernel = fast ? RenderKernel::kAuto : RenderKernel::kScalar;
  run.settings.renderThreads = threads;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ScreenBatch batch(run.screen.stream());
    run.Run(fast ? run.FastHooks(batch) : run.StraightforwardHooks());
    batch.Finish();
    ForgetPictures(state);
  }
  state.counters["pictures/s"] = benchmark::Counter(
      static_cast<double>(kPictures) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ms/picture"] = MillisecondsPerPicture(start, state);
}

/// The codes of the run's pictures, in order, from one quiet run of the
/// search with pictures of one pixel (the search does not depend on the size).
const std::vector<std::string>& RunCodes() {
  static const std::vector<std::string> codes = RandomRunCodes(kSeed, kPictures);
  return codes;
}

/// The fast run with pictures of one pixel: everything but the rendering.
void RandomRunWithoutPictures(benchmark::State& state) {
  QuietRun run;
  run.settings.width = run.settings.height = 1;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ScreenBatch batch(run.screen.stream());
    run.Run(run.FastHooks(batch));
    batch.Finish();
    ForgetPictures(state);
  }
  state.counters["ms/picture"] = MillisecondsPerPicture(start, state);
}

/// The run's pictures alone, written as the run writes them, and the share
/// of the peak their map steps reach.
void RandomRunPicturesAlone(benchmark::State& state) {
  const std::vector<std::string>& codes = RunCodes();
  ScratchFolder folder;
  EngineSettings settings;
  settings.screenLevel = 0;
  double steps = 0;
  for (const std::string& code : codes) {
    ComputePictureRows(DecodeLetters(code.c_str(), 12), PictureFrame::Of(settings), RenderMachine{},
                       RowOrder::kBottomFirst, [&](int32_t, const uint8_t* counts) {
                         for (int32_t c = 0; c < settings.width; ++c) steps += counts[c];
                         return true;
                       });
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const std::string& code : codes)
      RenderPicture(settings, DecodeLetters(code.c_str(), 12), MessageSink{});
    ForgetPictures(state);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double peak = PeakStepRate(RenderKernel::kAuto, RenderThreadCount(0), 0.05);
  state.counters["ms/picture"] = 1e3 * seconds / static_cast<double>(state.iterations()) / kPictures;
  state.counters["steps/picture"] = steps / kPictures;
  state.counters["ms/picture_at_peak"] = 1e3 * steps / kPictures / peak;
  state.counters["of_peak"] = steps * static_cast<double>(state.iterations()) / seconds / peak;
}

}  // namespace

BENCHMARK_CAPTURE(RandomRun, straightforward, false, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RandomRun, fast_1_thread, true, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RandomRun, fast, true, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RandomRunWithoutPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RandomRunPicturesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
