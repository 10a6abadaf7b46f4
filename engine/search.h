// The random search for slowly escaping maps, the engine's generator and the
// two run entries.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

/// Search outcomes that iterationCount encodes.
constexpr int32_t kNoCandidate = 0;
constexpr int32_t kAccepted = 1000;
/// An orbit escaping at step 100 or before is discarded, after 999 abandoned.
constexpr int32_t kFewestSteps = 100;
/// The search's escape test: x*x + y*y strictly above this.
constexpr double kSearchEscapeLimit = 1000000.0;
/// A random run ends after this many pictures in a row could not be written,
/// rather than search on for pictures it cannot store.
constexpr int32_t kMaxFailedPicturesInARow = 10;

/// Seeds the engine's generator.
void SeedRandom(uint32_t seed);
/// The next output, 0 to 32767, of a generator whose state is state.
inline int32_t NextRandomOf(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFF);
}
/// The next output of the engine's generator.
int32_t NextRandom();

/// The set that the next twelve outputs of a generator draw: k = output
/// mod 25 - 12 for a0..a11.
CoefficientSet DrawSetOf(uint32_t& state);

/// Draws a new current set from the engine's generator and puts the orbit
/// point back to the origin.
void DrawCoefficients();

/// Decides the candidate after a step: count 1000 becomes 0 first; an orbit
/// with x*x + y*y > 1000000 is then discarded (count 0) when count <= 100 and
/// accepted (count 1000) otherwise.
void TestCandidate(double x, double y, int32_t& count);

/// Draws sets, renders those accepted, until StopRequested or the count limit.
/// Runs RunRandomPlain's steps, with the outcomes of the coming candidates
/// found ahead in SIMD lanes unless the settings' searchKernel is kScalar.
void RunRandom();

/// RunRandom as the plain loop: every candidate stepped one step at a time.
/// The reference that the look-ahead must match in every observable respect.
void RunRandomPlain();

/// Renders the set named by the settings' specific code once.
void RunSpecific();
