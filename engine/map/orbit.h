// The orbit of one point of the plane under a map, point by point, as the
// pixel at that point steps it: for showing where a pixel's count comes from.
#pragma once

#include <vector>

#include "engine/map/quadratic_map.h"

/// A point of the plane.
struct PlanePoint {
  double x = 0, y = 0;
  bool operator==(const PlanePoint&) const = default;
};

/// Where a point goes under a map until it escapes.
struct Orbit {
  /// The point after each step, the first step's first; the start is not
  /// among them. At most kStepCap points.
  std::vector<PlanePoint> points;
  /// The escape count of a pixel starting at the start: points.size().
  int count = 0;
};

/// The orbit of (x, y) under set's map: the pixel escape rule and step cap,
/// stepped by the very iteration every picture is rendered with, so count is
/// that pixel's count in any render of set.
Orbit OrbitOf(const CoefficientSet& set, double x, double y);
