// A whole random run of 10 pictures at the default settings, screen level 2,
// the screen going to a pipe: the straightforward program (scalar iteration
// on one thread, the plain search loop, a write and flush per message, a
// system call per stop poll) against the fast one (widest kernel on every
// core, candidates found ahead, gathered screen text, throttled stop poll). The same seed gives both the same sets and pictures.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_hooks.h"
#include "console/key_watch.h"
#include "console/screen_batch.h"
#include "engine/engine_state.h"
#include "engine/run_entries.h"

namespace {

constexpr int32_t kPictures = 10;
constexpr uint32_t kSeed = 1;

/// The stop tests, on a pipe no key ever reaches.
LookThrottle throttle;
int quietFd = -1;

void RandomRun(benchmark::State& state, bool fast, int32_t threads) {
  ResetEngine();
  ScratchFolder folder;
  DrainedPipe screen;
  QuietInput input;
  engineSettings.screenLevel = 2;
  engineSettings.countLimit = kPictures;
  engineSettings.renderKernel = fast ? RenderKernel::kAuto : RenderKernel::kScalar;
  engineSettings.searchKernel = fast ? RenderKernel::kAuto : RenderKernel::kScalar;
  engineSettings.renderThreads = threads;
  quietFd = input.fd();
  for (auto _ : state) {
    ScreenBatch batch(screen.stream());
    throttle = LookThrottle();
    if (fast) {
      benchScreen = [&](const char* text) { batch.Add(text); };
      benchStop = [] { return throttle.Due() && InputWaiting(quietFd); };
    } else {
      benchScreen = [&](const char* text) {
        fwrite(text, 1, strlen(text), screen.stream());
        fflush(screen.stream());
      };
      benchStop = [] { return InputWaiting(quietFd); };
    }
    SeedRandom(kSeed);
    iterationCount = 0;
    RunRandom();
    batch.Finish();
  }
  state.counters["pictures/s"] = benchmark::Counter(
      static_cast<double>(kPictures) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(RandomRun, straightforward, false, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RandomRun, fast_1_thread, true, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RandomRun, fast, true, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
