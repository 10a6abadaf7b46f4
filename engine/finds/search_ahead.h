// The search's look-ahead: the outcomes of the candidates a generator state
// is going to draw, found several at a time in SIMD lanes before the search
// loop reaches them.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/map/escape_dispatch.h"
#include "engine/map/settings.h"

/// How one candidate ends: the step at which the plain loop resolves it, how,
/// and the orbit point after that step.
struct CandidateOutcome {
  uint32_t stateBefore = 0;  ///< the generator state its draw starts from
  int32_t steps = 0;         ///< 1 to kAccepted
  bool accepted = false;     ///< else dropped
  bool resolved = false;     ///< false while its lane still steps
  double x = 0, y = 0;
};

/// Registers in flight: enough independent chains to keep both
/// floating-point pipes busy through the latency of one step.
constexpr int kAheadGroups = 3;
/// Lanes of the widest kernel, over all its registers.
constexpr int kMaxAheadLanes = LanesPerRegister(RenderKernel::kAvx512) * kAheadGroups;

/// Candidates in draw order from a private copy of a generator state, each
/// lane of each register stepping one of them; a lane whose candidate
/// resolves records the outcome and draws the next candidate.
class SearchAhead {
 public:
  /// kernel: a resolved SIMD kernel (not kScalar or kAuto).
  SearchAhead(RenderKernel kernel, uint32_t state);

  /// The generator state that the next candidate's draw starts from.
  uint32_t NextState() const { return state_.outcomes.front().stateBefore; }
  /// The next candidate's outcome, stepping the lanes until it is known.
  CandidateOutcome Take();

  /// The lanes as the kernels step them; public to the kernels only.
  struct State {
    uint32_t generator = 0;                 ///< after the newest draw
    int64_t drawn = 0;                      ///< candidates drawn
    int64_t taken = 0;                      ///< candidates handed out by Take
    std::deque<CandidateOutcome> outcomes;  ///< from candidate `taken` on
    alignas(64) double x[kMaxAheadLanes] = {};
    alignas(64) double y[kMaxAheadLanes] = {};
    alignas(64) double a[12][kMaxAheadLanes] = {};
    int64_t candidate[kMaxAheadLanes] = {};  ///< which candidate each lane steps
    int32_t steps[kMaxAheadLanes] = {};      ///< steps it has taken
  };

 private:
  RenderKernel kernel_;
  State state_;
};

/// Lanes that kernel steps, over all its registers.
int AheadLanes(RenderKernel kernel);
/// Gives lane the next candidate that state's generator draws.
void DrawIntoLane(SearchAhead::State& state, int lane);
/// Steps the lanes by kernel until candidate wanted is resolved.
void AdvanceAhead(RenderKernel kernel, SearchAhead::State& state, int64_t wanted);
