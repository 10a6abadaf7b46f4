#include "engine/search.h"

#include <cstring>
#include <memory>

#include "engine/coefficients.h"
#include "engine/engine_state.h"
#include "engine/escape_dispatch.h"
#include "engine/hooks.h"
#include "engine/renderer.h"
#include "engine/run_log.h"
#include "engine/search_ahead.h"

void SeedRandom(uint32_t seed) { generatorState = seed; }

int32_t NextRandom() { return NextRandomOf(generatorState); }

CoefficientSet DrawSetOf(uint32_t& state) {
  CoefficientSet set;
  for (double& a : set.a) a = CoefficientOf(NextRandomOf(state) % 25 - 12);
  return set;
}

void DrawCoefficients() {
  orbitX = 0.0;
  orbitY = 0.0;
  currentSet = DrawSetOf(generatorState);
}

void TestCandidate(double x, double y, int32_t& count) {
  if (count == kAccepted) count = kNoCandidate;
  if (x * x + y * y > kSearchEscapeLimit) count = count <= kFewestSteps ? kNoCandidate : kAccepted;
}

namespace {

bool CountLimitReached() {
  const EngineSettings& s = engineSettings;
  return s.countLimit >= 0 && fractalCount >= s.countLimit;
}

/// Draws the next candidate and says so at the testing level.
void DrawAndAnnounce() {
  DrawCoefficients();
  LogMessage("Thinking...", kTesting);
  LogMessage(ImageFileName(currentSet, engineSettings.writeMatrix != 0).text, kTesting);
  LogMessage("\n", kTesting);
}

/// Renders the accepted candidate; false when the run is to end because too
/// many pictures in a row could not be written.
bool RenderAccepted(int32_t& failedInARow) {
  const int32_t before = fractalCount;
  RenderFractal();
  iterationCount = kNoCandidate;
  failedInARow = fractalCount > before ? 0 : failedInARow + 1;
  if (failedInARow >= kMaxFailedPicturesInARow) {
    LogMessage("Error: too many pictures in a row could not be written - stopping\n", kNormal);
    return false;
  }
  return true;
}

/// The orbit and count of the current set's candidate after its first steps
/// steps, as the plain loop leaves them.
void RetraceOrbit(int32_t steps) {
  orbitX = 0.0;
  orbitY = 0.0;
  iterationCount = kNoCandidate;
  for (int32_t i = 0; i < steps; ++i) {
    StepMap(orbitX, orbitY, iterationCount);
    TestCandidate(orbitX, orbitY, iterationCount);
  }
}

/// The search loop with the coming candidates' outcomes found ahead.
///
/// The loop itself is the plain one, poll for poll: a stop poll and the count
/// limit before every map step, a draw and its messages at every candidate's
/// first step. Only the steps are not taken: each candidate's outcome (after
/// how many steps, accepted or dropped, and the orbit point then) comes from
/// SearchAhead, which steps a copy of the generator's candidates in SIMD
/// lanes. The engine's own generator advances only by the loop's draws, and
/// the orbit and count are set to the plain loop's values wherever they can
/// be seen: at a render, and on leaving, where a candidate stopped part-way
/// is retraced step by step. Should the generator ever not be where the
/// look-ahead expects, the look-ahead starts afresh from it.
void RunRandomAhead(RenderKernel kernel) {
  fractalCount = 0;
  int32_t failedInARow = 0;
  // A candidate left part-way by an earlier run is finished by plain steps.
  while (iterationCount != kNoCandidate) {
    if (StopRequested() || CountLimitReached()) return;
    StepMap(orbitX, orbitY, iterationCount);
    TestCandidate(orbitX, orbitY, iterationCount);
    if (iterationCount == kAccepted && !RenderAccepted(failedInARow)) return;
  }
  std::unique_ptr<SearchAhead> ahead;
  for (;;) {
    if (StopRequested() || CountLimitReached()) return;
    if (!ahead || ahead->NextState() != generatorState)
      ahead = std::make_unique<SearchAhead>(kernel, generatorState);
    const CandidateOutcome o = ahead->Take();
    DrawAndAnnounce();
    // Within a candidate only a stop can end the run: the count limit was
    // checked at its first step, and no picture is made before its last.
    for (int32_t step = 2; step <= o.steps; ++step) {
      if (StopRequested()) {
        RetraceOrbit(step - 1);
        return;
      }
    }
    orbitX = o.x;
    orbitY = o.y;
    iterationCount = o.accepted ? kAccepted : kNoCandidate;
    if (o.accepted && !RenderAccepted(failedInARow)) return;
  }
}

}  // namespace

void RunRandomPlain() {
  fractalCount = 0;
  int32_t failedInARow = 0;
  for (;;) {
    if (StopRequested()) return;
    if (CountLimitReached()) return;
    if (iterationCount == kNoCandidate) DrawAndAnnounce();
    StepMap(orbitX, orbitY, iterationCount);
    TestCandidate(orbitX, orbitY, iterationCount);
    if (iterationCount == kAccepted && !RenderAccepted(failedInARow)) return;
  }
}

void RunRandom() {
  const RenderKernel kernel = ResolveKernel(engineSettings.searchKernel);
  if (kernel == RenderKernel::kScalar) return RunRandomPlain();
  RunRandomAhead(kernel);
}

void RunSpecific() {
  fractalCount = 0;
  const char* code = engineSettings.specificCode;
  currentSet = DecodeLetters(code, strlen(code));
  RenderFractal();
}
