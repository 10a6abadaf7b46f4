// The engine's own pseudo-random generator, never the platform's, so that the
// same seed draws the same sets everywhere.
#pragma once

#include <cstdint>

#include "engine/map/quadratic_map.h"

/// The next output, 0 to 32767, of a generator whose state is state.
inline int32_t NextRandomOf(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

/// The set that the next twelve outputs of a generator draw: k = output
/// mod 25 - 12 for a0..a11.
inline CoefficientSet DrawSetOf(uint32_t& state) {
  CoefficientSet set;
  for (double& a : set.a) a = CoefficientOf(NextRandomOf(state) % 25 - 12);
  return set;
}
