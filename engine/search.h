// The random search for slowly escaping maps, the engine's generator and the
// two run entries.
#pragma once

#include <cstdint>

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
/// The next generator output, 0 to 32767.
int32_t NextRandom();

/// Draws a new current set (k = output mod 25 - 12 for a0..a11) and puts
/// the orbit point back to the origin.
void DrawCoefficients();

/// Decides the candidate after a step: count 1000 becomes 0 first; an orbit
/// with x*x + y*y > 1000000 is then discarded (count 0) when count <= 100 and
/// accepted (count 1000) otherwise.
void TestCandidate(double x, double y, int32_t& count);

/// Draws sets, renders those accepted, until StopRequested or the count limit.
void RunRandom();

/// Renders the set named by the settings' specific code once.
void RunSpecific();
