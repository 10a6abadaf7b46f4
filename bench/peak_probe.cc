#include "bench/peak_probe.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "engine/map/escape_dispatch.h"
#include "engine/map/escape_lanes.h"
#include "engine/map/quadratic_map.h"

namespace {

/// Steps between two restarts of a chain: an orbit that blows up turns into
/// infinities and NaNs, which cost the units nothing extra, but a restart
/// keeps every chain on ordinary numbers most of the time, as pixels are.
constexpr int32_t kStepsPerRound = 64;

/// A set whose orbits near the origin take many steps to escape.
CoefficientSet ProbeSet() {
  const int k[12] = {-2, 9, 3, -5, 4, 1, 7, -8, -4, 2, -7, 9};  // UIESNULXLARA
  CoefficientSet set;
  for (int i = 0; i < 12; ++i) set.a[i] = CoefficientOf(k[i]);
  return set;
}

/// rounds x kStepsPerRound steps of Chains registers of N lanes each, each
/// step followed by the escape test in the form the kernel uses (StillGoing). Returns the gathered bits so
/// that nothing is left out.
template <int N, int Chains>
inline unsigned ProbeLanes(const CoefficientSet& coefficients, int64_t rounds) {
  using L = Lanes<N>;
  const CoefficientSet set = coefficients;
  double starts[N];
  for (int i = 0; i < N; ++i) starts[i] = 0.001 * i;
  const L x0 = LoadLanesOf<N>(starts);
  unsigned seen = 0;
  for (int64_t r = 0; r < rounds; ++r) {
    L x[Chains], y[Chains];
    Going<N> going[Chains];
    for (int c = 0; c < Chains; ++c) {
      x[c] = x0;
      y[c] = L(0.0001 * c);
      going[c] = GoingOfBits<N>((1u << N) - 1);
    }
    for (int32_t s = 0; s < kStepsPerRound; ++s) {
      // Laid out by hand: the formatter would part the lambda from its call.
      // clang-format off
      [&]<int... c>(std::integer_sequence<int, c...>) {
        ((StepPoint(set, x[c], y[c]), going[c] = StillGoing(going[c], x[c] * x[c] + y[c] * y[c])), ...);
      }(std::make_integer_sequence<int, Chains>());
      // clang-format on
    }
    for (int c = 0; c < Chains; ++c) seen |= NoneGoing(going[c]);
  }
  return seen;
}

/// The same on plain doubles, for the scalar reference.
template <int Chains>
inline unsigned ProbeScalar(const CoefficientSet& coefficients, int64_t rounds) {
  const CoefficientSet set = coefficients;
  unsigned seen = 0;
  for (int64_t r = 0; r < rounds; ++r) {
    double x[Chains], y[Chains];
    bool stopped[Chains];
    for (int c = 0; c < Chains; ++c) {
      x[c] = 0.001 * c;
      y[c] = 0.0001 * c;
      stopped[c] = false;
    }
    for (int32_t s = 0; s < kStepsPerRound; ++s) {
      // Laid out by hand: the formatter would part the lambda from its call.
      // clang-format off
      [&]<int... c>(std::integer_sequence<int, c...>) {
        ((StepPoint(set, x[c], y[c]), stopped[c] |= PixelEscaped(x[c] * x[c] + y[c] * y[c])), ...);
      }(std::make_integer_sequence<int, Chains>());
      // clang-format on
    }
    for (int c = 0; c < Chains; ++c) seen |= stopped[c];
  }
  return seen;
}

/// The probe for a chain count known at compile time, per instruction set.
template <int Chains>
struct ProbeEntries {
  static unsigned Scalar(const CoefficientSet& set, int64_t rounds) {
    return ProbeScalar<Chains>(set, rounds);
  }
  __attribute__((flatten)) static unsigned Sse2(const CoefficientSet& set, int64_t rounds) {
    return ProbeLanes<2, Chains>(set, rounds);
  }
  __attribute__((target("avx2"), flatten)) static unsigned Avx2(const CoefficientSet& set, int64_t rounds) {
    return ProbeLanes<4, Chains>(set, rounds);
  }
  __attribute__((target("avx512f"), flatten)) static unsigned Avx512(const CoefficientSet& set,
                                                                     int64_t rounds) {
    return ProbeLanes<8, Chains>(set, rounds);
  }
};

unsigned RunProbe(RenderKernel kernel, int32_t chains, const CoefficientSet& set, int64_t rounds) {
  switch (chains) {
    case 1: return CallForKernel<ProbeEntries<1>>(kernel, set, rounds);
    case 2: return CallForKernel<ProbeEntries<2>>(kernel, set, rounds);
    case 3: return CallForKernel<ProbeEntries<3>>(kernel, set, rounds);
    case 4: return CallForKernel<ProbeEntries<4>>(kernel, set, rounds);
    case 5: return CallForKernel<ProbeEntries<5>>(kernel, set, rounds);
    case 6: return CallForKernel<ProbeEntries<6>>(kernel, set, rounds);
    case 7: return CallForKernel<ProbeEntries<7>>(kernel, set, rounds);
    default: return CallForKernel<ProbeEntries<kMostProbeChains>>(kernel, set, rounds);
  }
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

volatile unsigned probeSink;  // keeps the probe's result alive

double ProbeStepRate(RenderKernel kernel, int32_t chains, int32_t threads, double seconds) {
  kernel = ResolveKernel(kernel);
  const CoefficientSet set = ProbeSet();
  // A trial on one thread, doubled until it is long enough to time, sizes
  // the measured run.
  int64_t rounds = 64;
  double trial = 0;
  for (;;) {
    const Clock::time_point start = Clock::now();
    probeSink = RunProbe(kernel, chains, set, rounds);
    trial = SecondsSince(start);
    if (trial > 0.01) break;
    rounds *= 2;
  }
  rounds = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(rounds) * seconds / trial));
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> others;
  for (int32_t t = 1; t < threads; ++t)
    others.emplace_back([&] { probeSink = RunProbe(kernel, chains, set, rounds); });
  probeSink = RunProbe(kernel, chains, set, rounds);
  for (std::thread& other : others) other.join();
  const double steps =
      static_cast<double>(rounds) * kStepsPerRound * chains * LanesPerRegister(kernel) * threads;
  return steps / SecondsSince(start);
}

double PeakStepRate(RenderKernel kernel, int32_t threads, double secondsPerChainCount) {
  double best = 0;
  for (int32_t chains = 2; chains <= kMostProbeChains; ++chains)
    best = std::max(best, ProbeStepRate(kernel, chains, threads, secondsPerChainCount));
  return best;
}
