/*
 * Keeps each point that StepUntilEscaped reports while it counts, so the points and the count come
 * from one and the same run.
 */
#include "engine/map/orbit.h"

#include "engine/map/escape.h"

Orbit OrbitOf(const CoefficientSet& set, double x, double y) {
  Orbit orbit;
  orbit.points.reserve(kStepCap);
  orbit.count = StepUntilEscaped(
                    set, x, y, kStepCap, [](double squaredDistance) { return PixelEscaped(squaredDistance); },
                    [&](double px, double py) {
                      orbit.points.push_back({px, py});
                    })
                    .count;
  return orbit;
}
