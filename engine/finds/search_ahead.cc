#include "engine/finds/search_ahead.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/map/escape_dispatch.h"
#include "engine/map/escape_lanes.h"
#include "engine/map/escape_rules.h"
#include "engine/map/generator.h"

// As in escape_lanes.h: the lane types cross no call boundary.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

/// A candidate that has not escaped by this step is dropped: the plain loop
/// clears the count when it reaches kAccepted.
constexpr int32_t kLastStep = kAccepted;

/// Twelve coefficients with one value per lane, for StepPoint.
template <int N>
struct LaneCoefficients {
  Lanes<N> a[12];
};

/// Steps the N x Groups lanes of state until candidate wanted is resolved.
///
/// Each register holds N candidates with their own coefficients; all its
/// lanes step together, each as StepMap and TestCandidate step one candidate:
/// after every step a lane whose orbit has escaped (OrbitEscaped), or that
/// has taken kLastStep steps, is resolved. Its outcome follows from the step
/// alone (accepted when it escaped at a step KeepsEscapeAt, else dropped), its orbit point is the plain
/// loop's bit for bit, and the lane at once draws the next candidate, so no lane waits for another.
/// Candidates resolve out of order and are handed out in order. Each register keeps a clock of its steps; a
/// lane's step count is the clock minus its start, and the register looks at its lanes one by one only when
/// one has escaped or the earliest cap is due.
template <int N, int Groups>
inline void AdvanceLanes(SearchAhead::State& s, int64_t wanted) {
  using L = Lanes<N>;
  struct Register {
    L x, y;
    LaneCoefficients<N> set;
    int32_t clock;
    int32_t capAt;  // the clock at which the oldest lane reaches kLastStep
    int32_t start[N];
  };
  Register registers[Groups];
  bool done = false;

  auto load = [&](Register& r, int base) {
    r.x = LoadLanesOf<N>(s.x + base);
    r.y = LoadLanesOf<N>(s.y + base);
    for (int i = 0; i < 12; ++i) r.set.a[i] = LoadLanesOf<N>(s.a[i] + base);
    r.capAt = INT_MAX;
    for (int lane = 0; lane < N; ++lane) {
      r.start[lane] = r.clock - s.steps[base + lane];
      if (r.start[lane] + kLastStep < r.capAt) r.capAt = r.start[lane] + kLastStep;
    }
  };
  auto store = [&](const Register& r, int base) {
    StoreLanes(r.x, s.x + base);
    StoreLanes(r.y, s.y + base);
    for (int lane = 0; lane < N; ++lane) s.steps[base + lane] = r.clock - r.start[lane];
  };
  auto advance = [&](Register& r, int base) {
    StepPoint(r.set, r.x, r.y);
    ++r.clock;
    const unsigned escaped = OrbitsEscaped(r.x * r.x + r.y * r.y);
    if (escaped == 0 && r.clock != r.capAt) return;
    store(r, base);
    for (int lane = 0; lane < N; ++lane) {
      const int i = base + lane;
      const bool out = (escaped >> lane & 1) != 0;
      const int32_t steps = s.steps[i];
      if (!out && steps != kLastStep) continue;
      CandidateOutcome& o = s.outcomes[static_cast<size_t>(s.candidate[i] - s.taken)];
      o.steps = steps;
      o.accepted = out && KeepsEscapeAt(steps);
      o.x = s.x[i];
      o.y = s.y[i];
      o.resolved = true;
      if (s.candidate[i] == wanted) done = true;
      DrawIntoLane(s, i);
    }
    load(r, base);
  };
  // Each register by a constant index, so that each lives in registers of its
  // own rather than in an array in memory.
  auto eachRegister = [&]<int... g>(auto&& action, std::integer_sequence<int, g...>) {
    (action(registers[g], g * N), ...);
  };
  const auto all = std::make_integer_sequence<int, Groups>();
  eachRegister(
      [&](Register& r, int base) {
        r.clock = 0;
        load(r, base);
      },
      all);
  while (!done) eachRegister(advance, all);
  eachRegister(store, all);
}

/// One entry per instruction set; flatten compiles all of it for that set.
/// The look-ahead has no scalar form (the plain loop is the scalar search):
/// a scalar kernel steps two lanes.
struct AheadEntries {
  __attribute__((flatten)) static void Sse2(SearchAhead::State& s, int64_t wanted) {
    AdvanceLanes<2, kAheadGroups>(s, wanted);
  }
  __attribute__((target("avx2"), flatten)) static void Avx2(SearchAhead::State& s, int64_t wanted) {
    AdvanceLanes<4, kAheadGroups>(s, wanted);
  }
  __attribute__((target("avx512f"), flatten)) static void Avx512(SearchAhead::State& s, int64_t wanted) {
    AdvanceLanes<8, kAheadGroups>(s, wanted);
  }
  static void Scalar(SearchAhead::State& s, int64_t wanted) { Sse2(s, wanted); }
};

}  // namespace

int AheadLanes(RenderKernel kernel) {
  // Anything narrower than SSE2 runs the SSE2 entry (see AheadEntries).
  return std::max(LanesPerRegister(kernel), LanesPerRegister(RenderKernel::kSse2)) * kAheadGroups;
}

void DrawIntoLane(SearchAhead::State& s, int lane) {
  CandidateOutcome o;
  o.stateBefore = s.generator;
  const CoefficientSet set = DrawSetOf(s.generator);
  for (int i = 0; i < 12; ++i) s.a[i][lane] = set.a[i];
  s.x[lane] = 0.0;
  s.y[lane] = 0.0;
  s.steps[lane] = 0;
  s.candidate[lane] = s.drawn++;
  s.outcomes.push_back(o);
}

void AdvanceAhead(RenderKernel kernel, SearchAhead::State& s, int64_t wanted) {
  CallForKernel<AheadEntries>(kernel, s, wanted);
}

SearchAhead::SearchAhead(RenderKernel kernel, uint32_t state) : kernel_(kernel) {
  state_.generator = state;
  for (int lane = 0; lane < AheadLanes(kernel); ++lane) DrawIntoLane(state_, lane);
}

CandidateOutcome SearchAhead::Take() {
  if (!state_.outcomes.front().resolved) AdvanceAhead(kernel_, state_, state_.taken);
  const CandidateOutcome o = state_.outcomes.front();
  state_.outcomes.pop_front();
  ++state_.taken;
  return o;
}

#pragma GCC diagnostic pop
