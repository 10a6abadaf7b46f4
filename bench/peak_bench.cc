// The peak: the map's step and escape test alone, in registers, per kernel,
// chain count and thread count, in map steps per second. The render
// benchmarks report their rates as a fraction of this.
#include <benchmark/benchmark.h>

#include "bench/peak_probe.h"
#include "engine/map/escape_dispatch.h"

namespace {

void PeakSteps(benchmark::State& state, RenderKernel kernel) {
  if (!KernelSupported(kernel)) return state.SkipWithError("the processor lacks this kernel");
  const auto chains = static_cast<int32_t>(state.range(0));
  const auto threads = static_cast<int32_t>(state.range(1));
  double rate = 0;
  for (auto _ : state) rate = ProbeStepRate(kernel, chains, threads, 0.2);
  state.counters["steps/s"] = rate;
}

void ChainsAndThreads(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 2})
    for (int chains : {1, 2, 3, 4, 6, 8}) b->Args({chains, threads});
  b->ArgNames({"chains", "threads"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(PeakSteps, scalar, RenderKernel::kScalar)->Apply(ChainsAndThreads);
BENCHMARK_CAPTURE(PeakSteps, sse2, RenderKernel::kSse2)->Apply(ChainsAndThreads);
BENCHMARK_CAPTURE(PeakSteps, avx2, RenderKernel::kAvx2)->Apply(ChainsAndThreads);
BENCHMARK_CAPTURE(PeakSteps, avx512, RenderKernel::kAvx512)->Apply(ChainsAndThreads);
