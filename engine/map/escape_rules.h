// When a point counts as escaped, and which escapes the search keeps. The
// renderer and the search test the same disc, but at its edge they differ on
// purpose: a pixel whose x*x + y*y is exactly the limit has escaped, a search
// orbit there has not.
#pragma once

#include <cstdint>

/// x*x + y*y of a point on the edge of the escape disc.
constexpr double kEscapeLimit = 1000000.0;
/// Most map steps per pixel.
constexpr int kStepCap = 128;

/// A pixel has escaped once its squared distance reaches the limit. A NaN sum
/// compares false, so such a point runs on to the cap.
inline bool PixelEscaped(double squaredDistance) { return squaredDistance >= kEscapeLimit; }

/// A search orbit has escaped once its squared distance is strictly above
/// the limit.
inline bool OrbitEscaped(double squaredDistance) { return squaredDistance > kEscapeLimit; }

/// Search outcomes that iterationCount encodes: no candidate under way, or
/// the candidate accepted.
constexpr int32_t kNoCandidate = 0;
constexpr int32_t kAccepted = 1000;
/// An orbit escaping at step kFewestSteps or before is discarded; one that
/// has not escaped before step kAccepted is abandoned.
constexpr int32_t kFewestSteps = 100;

/// True when an orbit that escapes at this step (1 to kAccepted) is kept:
/// after more than kFewestSteps steps and before kAccepted.
inline bool KeepsEscapeAt(int32_t step) { return step > kFewestSteps && step < kAccepted; }
