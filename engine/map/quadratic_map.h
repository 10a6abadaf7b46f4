// The quadratic map of the plane that every picture and search steps: twelve
// coefficients and the one order in which a step evaluates them.
#pragma once

#include <cstdint>

/// The twelve coefficients a0..a11 of one quadratic map.
struct CoefficientSet {
  double a[12] = {};
};

/// Coefficients are whole multiples of this double (the one nearest 0.1).
constexpr double kCoefficientUnit = 0.1;

/// The coefficient k x 0.1 as the engine computes it: k converted to double
/// times the double nearest 0.1, so 3 gives 0.30000000000000004.
inline double CoefficientOf(int k) { return static_cast<double>(k) * kCoefficientUnit; }

/// One step of the map from (x, y), in the one evaluation order that every
/// picture, code and search result depends on. Each operation is rounded by
/// itself (the build forbids fused multiply-add). Real is double for the
/// scalar paths; the vector renderer instantiates it with its lane type.
/// Coefficients is anything with twelve entries a[i] that convert to Real: a
/// CoefficientSet, whose doubles broadcast to every lane, or the search's
/// look-ahead sets, which hold one coefficient per lane.
template <typename Real, typename Coefficients>
inline void StepPoint(const Coefficients& set, Real& x, Real& y) {
  const auto& a = set.a;
  Real s = Real(a[3]) * y + Real(a[2]) * x;
  s = s + Real(a[1]);
  s = s * x;
  Real t = Real(a[5]) * y + Real(a[4]);
  t = t * y;
  Real u = Real(a[9]) * y + Real(a[8]) * x;
  u = u + Real(a[7]);
  u = u * x;
  Real v = Real(a[11]) * y + Real(a[10]);
  v = v * y;
  x = (s + t) + Real(a[0]);
  y = (u + v) + Real(a[6]);
}

/// One step of set's map on (x, y); adds 1 to count.
inline void StepMap(const CoefficientSet& set, double& x, double& y, int32_t& count) {
  StepPoint(set, x, y);
  ++count;
}
