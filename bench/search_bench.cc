// The search loop alone: sets drawn and stepped per second, with the
// console's stop test before every map step and with a stop hook that does
// nothing, by the plain loop and with the candidates found ahead at the
// widest width. Accepted sets are rendered as one pixel, so the search is the
// work.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_hooks.h"
#include "console/key_watch.h"
#include "engine/finds/engine.h"

namespace {

constexpr int32_t kAcceptedPerRun = 20;

void SearchLoop(benchmark::State& state, bool consoleStopTest, RenderKernel search) {
  long drawn = 0;
  // The console's stop test, on a pipe no key ever reaches.
  QuietInput input;
  LookThrottle throttle;
  EngineHooks hooks;
  hooks.ScreenSink = [&](const char* text) { drawn += strcmp(text, "Thinking...") == 0; };
  if (consoleStopTest) hooks.StopRequested = [&] { return throttle.Due() && InputWaiting(input.fd()); };
  EngineSettings settings;
  settings.searchKernel = search;
  settings.width = settings.height = 1;
  settings.countLimit = kAcceptedPerRun;
  settings.screenLevel = 2;  // to count the draws by their "Thinking..."
  settings.outputName = "/dev/null";
  uint32_t seed = 1;
  for (auto _ : state) {
    Engine engine(hooks);
    engine.settings = settings;
    engine.SeedRandom(seed++);
    engine.RunRandom();
  }
  state.counters["sets/s"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(SearchLoop, plain_stop_hook_doing_nothing, false, RenderKernel::kScalar)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLoop, plain_console_stop_test, true, RenderKernel::kScalar)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLoop, ahead_stop_hook_doing_nothing, false, RenderKernel::kAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLoop, ahead_console_stop_test, true, RenderKernel::kAuto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLoop, ahead_sse2_console_stop_test, true, RenderKernel::kSse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchLoop, ahead_avx2_console_stop_test, true, RenderKernel::kAvx2)
    ->Unit(benchmark::kMillisecond);
