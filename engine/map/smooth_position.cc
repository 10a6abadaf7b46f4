#include "engine/map/smooth_position.h"

#include <cmath>

#include "engine/map/escape_rules.h"

namespace {

/// clamp(fraction, 0, 1) with NaN taken as 0.
double ClampedFraction(double fraction) {
  if (!(fraction > 0.0)) return 0.0;
  return fraction < 1.0 ? fraction : 1.0;
}

}  // namespace

double SmoothPosition(int count, double squaredDistance) {
  if (count >= kStepCap) return count;
  const double fraction = 1.0 - std::log2(std::log(squaredDistance) / kLnEscapeLimit);
  return count + ClampedFraction(fraction);
}
