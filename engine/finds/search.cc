#include "engine/finds/search.h"

#include <memory>

#include "engine/finds/renderer.h"
#include "engine/finds/search_ahead.h"
#include "engine/map/escape_dispatch.h"
#include "engine/map/generator.h"
#include "engine/map/quadratic_map.h"
#include "engine/picture/output_names.h"

bool NeverStop() { return false; }

void DrawCoefficients(RunState& state) {
  state.orbitX = 0.0;
  state.orbitY = 0.0;
  state.drawnFrom = state.generator;
  state.currentSet = DrawSetOf(state.generator);
}

void TestCandidate(double x, double y, int32_t& count) {
  if (count == kAccepted) count = kNoCandidate;
  if (OrbitEscaped(x * x + y * y)) count = KeepsEscapeAt(count) ? kAccepted : kNoCandidate;
}

namespace {

bool CountLimitReached(const SearchContext& context, const RunState& state) {
  const int32_t limit = context.findLimit.value_or(context.settings.countLimit);
  return limit >= 0 && state.fractalCount + state.onDiskCount >= limit;
}

/// Draws the next candidate and says so at the testing level.
void DrawAndAnnounce(const SearchContext& context, RunState& state) {
  DrawCoefficients(state);
  const MessageSink& messages = context.messages;
  // Each candidate's name is a string made anew: not when nobody sees it.
  if (!messages.Shows(kTesting)) return;
  messages.Send("Thinking...", kTesting);
  messages.Send(ImageFileName(state.currentSet, context.settings).c_str(), kTesting);
  messages.Send("\n", kTesting);
}

/// One step of the candidate's orbit, and the test after it.
void StepCandidate(RunState& state) {
  StepMap(state.currentSet, state.orbitX, state.orbitY, state.iterationCount);
  TestCandidate(state.orbitX, state.orbitY, state.iterationCount);
}

/// In a sharded run, counts the accepted candidate as kept when its files
/// are whole on disk already, and says so; false otherwise.
bool AlreadyOnDisk(const SearchContext& context, RunState& state) {
  if (!context.settings.shard || !FindOnDisk(context.settings, state.currentSet)) return false;
  context.messages.SendName("Already on disk...", ImageFileName(state.currentSet, context.settings).c_str());
  ++state.onDiskCount;
  state.iterationCount = kNoCandidate;
  return true;
}

/// Renders the accepted candidate; false when the run is to end because too
/// many pictures in a row could not be written.
bool RenderAccepted(const SearchContext& context, RunState& state, int32_t& failedInARow) {
  if (AlreadyOnDisk(context, state)) {
    failedInARow = 0;
    return true;
  }
  const int32_t belowScore = state.belowScoreCount;
  PictureOrigin origin = context.origin;
  if (context.seedOfEachFind) origin.seed = state.drawnFrom;
  const bool written = RenderFractal(context.settings, context.messages, state, origin);
  state.iterationCount = kNoCandidate;
  // A find dropped for its score was written whole: no failure.
  const bool dropped = state.belowScoreCount != belowScore;
  failedInARow = written || dropped ? 0 : failedInARow + 1;
  if (failedInARow >= kMaxFailedPicturesInARow) {
    context.messages.Send("Error: too many pictures in a row could not be written - stopping\n", kNormal);
    return false;
  }
  return true;
}

/// The orbit and count of the current set's candidate after its first steps
/// steps, as the plain loop leaves them.
void RetraceOrbit(RunState& state, int32_t steps) {
  state.orbitX = 0.0;
  state.orbitY = 0.0;
  state.iterationCount = kNoCandidate;
  for (int32_t i = 0; i < steps; ++i) StepCandidate(state);
}

/// The search loop with the coming candidates' outcomes found ahead.
///
/// The loop itself is the plain one, poll for poll: a stop poll and the count
/// limit before every map step, a draw and its messages at every candidate's
/// first step. Only the steps are not taken: each candidate's outcome (after
/// how many steps, accepted or dropped, and the orbit point then) comes from
/// SearchAhead, which steps a copy of the generator's candidates in SIMD
/// lanes. The state's own generator advances only by the loop's draws, and
/// the orbit and count are set to the plain loop's values wherever they can
/// be seen: at a render, and on leaving, where a candidate stopped part-way
/// is retraced step by step. Should the generator ever not be where the
/// look-ahead expects, the look-ahead starts afresh from it.
void SearchRandomAhead(const SearchContext& context, RunState& state, RenderKernel kernel) {
  const std::function<bool()>& stopRequested = context.stopRequested;
  state.fractalCount = 0;
  int32_t failedInARow = 0;
  // A candidate left part-way by an earlier run is finished by plain steps.
  while (state.iterationCount != kNoCandidate) {
    if (stopRequested() || CountLimitReached(context, state)) return;
    StepCandidate(state);
    if (state.iterationCount == kAccepted && !RenderAccepted(context, state, failedInARow)) return;
  }
  std::unique_ptr<SearchAhead> ahead;
  for (;;) {
    if (stopRequested() || CountLimitReached(context, state)) return;
    if (!ahead || ahead->NextState() != state.generator)
      ahead = std::make_unique<SearchAhead>(kernel, state.generator);
    const CandidateOutcome o = ahead->Take();
    DrawAndAnnounce(context, state);
    // Within a candidate only a stop can end the run: the count limit was
    // checked at its first step, and no picture is made before its last.
    for (int32_t step = 2; step <= o.steps; ++step) {
      if (stopRequested()) {
        RetraceOrbit(state, step - 1);
        return;
      }
    }
    state.orbitX = o.x;
    state.orbitY = o.y;
    state.iterationCount = o.accepted ? kAccepted : kNoCandidate;
    if (o.accepted && !RenderAccepted(context, state, failedInARow)) return;
  }
}

}  // namespace

void SearchRandomPlain(const SearchContext& context, RunState& state) {
  const std::function<bool()>& stopRequested = context.stopRequested;
  state.fractalCount = 0;
  int32_t failedInARow = 0;
  for (;;) {
    if (stopRequested()) return;
    if (CountLimitReached(context, state)) return;
    if (state.iterationCount == kNoCandidate) DrawAndAnnounce(context, state);
    StepCandidate(state);
    if (state.iterationCount == kAccepted && !RenderAccepted(context, state, failedInARow)) return;
  }
}

void SearchRandom(const SearchContext& context, RunState& state) {
  const RenderKernel kernel = ResolveKernel(context.settings.searchKernel);
  if (kernel == RenderKernel::kScalar) return SearchRandomPlain(context, state);
  SearchRandomAhead(context, state, kernel);
}

void SearchShard(const SearchContext& context, uint32_t seed, RunState& state) {
  const Shard shard = context.settings.shard.value_or(Shard{});
  const int32_t limit = context.settings.countLimit;
  state.fractalCount = 0;
  state.onDiskCount = 0;
  for (int64_t item = shard.index; limit < 0 || item < limit; item += shard.count) {
    RunState sub;
    sub.generator = SubRunSeed(seed, item);
    SearchRandom(SearchContext{context.settings, context.messages, context.stopRequested, context.origin, 1, true},
                 sub);
    state.fractalCount += sub.fractalCount;
    state.onDiskCount += sub.onDiskCount;
    state.belowScoreCount += sub.belowScoreCount;
    state.failedCount += sub.failedCount;
    state.currentSet = sub.currentSet;
    state.orbitX = sub.orbitX;
    state.orbitY = sub.orbitY;
    state.iterationCount = sub.iterationCount;
    state.generator = sub.generator;
    if (sub.fractalCount + sub.onDiskCount == 0) return;
  }
}
