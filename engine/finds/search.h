// The random search for slowly escaping maps: draw a set, step its orbit from
// the origin, keep it when the orbit escapes slowly, render what is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/files/run_log.h"
#include "engine/finds/renderer.h"
#include "engine/finds/run_state.h"
#include "engine/map/escape_rules.h"
#include "engine/map/settings.h"

/// A random run ends after this many pictures in a row could not be written,
/// rather than search on for pictures it cannot store.
constexpr int32_t kMaxFailedPicturesInARow = 10;

/// What a random search works with besides its state: the run's settings,
/// where its messages go, and the stop poll (never null; see NeverStop).
struct SearchContext {
  const EngineSettings& settings;
  const MessageSink& messages;
  const std::function<bool()>& stopRequested;
  PictureOrigin origin = {};  ///< for each picture the search renders
  /// Finds the search keeps before it ends; none: the settings' countLimit.
  std::optional<int32_t> findLimit = std::nullopt;
  /// Each picture's Seed is the generator state its set was drawn from
  /// (RunState::drawnFrom), not the origin's: the seed of a run whose first
  /// candidate is that find.
  bool seedOfEachFind = false;
};

/// A stop poll that never asks to stop, for a front end without one.
bool NeverStop();

/// Draws a new current set from state's generator and puts the orbit point
/// back to the origin.
void DrawCoefficients(RunState& state);

/// Decides the candidate after a step: count kAccepted becomes kNoCandidate
/// first; an orbit that has escaped (OrbitEscaped) is then accepted when it
/// escaped at a step the search keeps (KeepsEscapeAt), else discarded.
void TestCandidate(double x, double y, int32_t& count);

/// Draws sets and renders those accepted until the stop poll asks or the
/// settings' count limit is reached; state's fractalCount starts at 0. Runs
/// SearchRandomPlain's steps, with the outcomes of the coming candidates
/// found ahead in SIMD lanes unless the settings' searchKernel is kScalar.
void SearchRandom(const SearchContext& context, RunState& state);

/// SearchRandom as the plain loop: every candidate stepped one step at a
/// time. The reference that the look-ahead must match in every observable
/// respect.
void SearchRandomPlain(const SearchContext& context, RunState& state);

/// A random run split in shards (the settings' shard): the whole job is the
/// list of sub-runs j = 0, 1, ..., countLimit - 1 (endless without a limit),
/// sub-run j a search from the generator seeded with SubRunSeed(seed, j)
/// that ends at its first find kept. Each picture's Seed is the generator
/// state its set was drawn from, so "--seed SEED /N1" makes the very file,
/// and two sub-runs whose walks meet (the generator has one cycle) write the
/// same find with the same bytes. This shard runs the sub-runs it Takes, in
/// ascending order, each by SearchRandom from a fresh state. A find whose
/// files are all whole on disk already (an earlier try's) counts as kept
/// without a render, in state's onDiskCount. The
/// state sums the sub-runs' counts and keeps the last one's set and
/// generator. Ends at a stop, or when a sub-run ends without a find (too
/// many pictures in a row could not be written).
void SearchShard(const SearchContext& context, uint32_t seed, RunState& state);
