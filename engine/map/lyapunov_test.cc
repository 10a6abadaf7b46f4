#include "engine/map/lyapunov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/map/escape_rules.h"
#include "engine/map/letter_code.h"

namespace {

CoefficientSet SetOf(const char* code) { return DecodeLetters(code, strlen(code)); }

TEST(LyapunovExponent, OfALinearMapIsTheLogOfItsLargestEigenvalue) {
  // Only a1, a4, a7 and a10 (and the shift a0) are not zero: x' = a1 x + a4 y
  // + a0, y' = a7 x + a10 y, one Jacobian everywhere.
  struct Case {
    const char* code;
    double exponent;
    double tolerance;
  };
  const Case cases[] = {
      // Diagonal, the largest on x: (1, 0) is its eigenvector, every step
      // grows by exactly |a1|. The origin is a fixed point: 1000 steps.
      {"MYMMMMMMMMRM", std::log(1.2), 1e-14},  // a1 = 1.2, a10 = 0.5
      {"MBMMMMMMMMRM", std::log(1.1), 1e-14},  // a1 = -1.1: the size counts
      {"MTMMMMMMMMMM", std::log(0.7), 1e-14},  // contracting, a10 = 0
      // Shifted by a0 = 1.2, the orbit runs off and escapes after 29 steps:
      // the mean is over those steps alone.
      {"YYMMMMMMMMRM", std::log(1.2), 1e-14},
      // Triangular, eigenvalues 0.5 and 1.2: (1, 0) turns towards the
      // larger one's eigenvector (0, 1), so the exponent approaches log 1.2.
      {"MRMMMMMWMMYM", std::log(1.2), 2e-3},  // a1 = 0.5, a7 = 1.0, a10 = 1.2
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LyapunovExponent(SetOf(c.code)), c.exponent, c.tolerance) << c.code;
  }
}

/// The exponent of the orbit of (0, 0) under set, worked out another way:
/// the orbit recorded first, then the product of its Jacobians applied to
/// (1, 0) in long double, scaled by its largest entry each step (a
/// different scaling from the Euclidean length), and the log of the product's
/// length from the scales and the last vector.
double ExponentOfRecordedOrbit(const CoefficientSet& set, int& steps) {
  std::vector<std::pair<double, double>> orbit{{0.0, 0.0}};
  double x = 0, y = 0;
  int32_t count = 0;
  while (count < kAccepted) {
    StepMap(set, x, y, count);
    orbit.emplace_back(x, y);
    if (OrbitEscaped(x * x + y * y)) break;
  }
  steps = count;
  const auto& a = set.a;
  long double vx = 1, vy = 0, logOfScales = 0;
  for (int i = 0; i < count; ++i) {
    const long double px = orbit[i].first, py = orbit[i].second;
    const long double wx = (2 * a[2] * px + a[3] * py + a[1]) * vx + (a[3] * px + 2 * a[5] * py + a[4]) * vy;
    const long double wy =
        (2 * a[8] * px + a[9] * py + a[7]) * vx + (a[9] * px + 2 * a[11] * py + a[10]) * vy;
    const long double scale = std::max(std::fabs(wx), std::fabs(wy));
    logOfScales += std::log(scale);
    vx = wx / scale;
    vy = wy / scale;
  }
  return static_cast<double>((logOfScales + std::log(std::hypot(vx, vy))) / count);
}

TEST(LyapunovExponent, IsThatOfTheSearchsOrbitRecordedStepByStep) {
  // Maps the search keeps: their orbits of (0, 0) escape after 101 to 999 steps.
  for (const char* code : {"KJNXBNCBWHEQ", "UIESNULXLARA", "PTIIXRELJCXO", "PILLSOYJAJTB"}) {
    const CoefficientSet set = SetOf(code);
    int steps = 0;
    const double expected = ExponentOfRecordedOrbit(set, steps);
    EXPECT_GT(steps, 0) << code;
    EXPECT_NEAR(LyapunovExponent(set), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
        << code << " over " << steps << " steps";
  }
}

TEST(LyapunovExponent, IsMinusInfinityWhereAJacobianCollapsesTheVectorAndNanWhereItIsNotDefined) {
  const CoefficientSet set = SetOf("KJNXBNCBWHEQ");
  constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
  // Every Jacobian of a constant map is zero: the vector's first growth is
  // 0, its log -inf, and so is the mean.
  EXPECT_EQ(LyapunovExponent(SetOf("YMMMMMMMMMMM")), kMinusInfinity);
  // The zero map: the origin stays put for every step, each Jacobian zero.
  EXPECT_EQ(LyapunovExponent(SetOf("MMMMMMMMMMMM")), kMinusInfinity);
  // A Jacobian that is zero at one point only: x' = x*x + 0.2, y' = y, from
  // the origin, where d/dx is 0 and (1, 0) is lost; the later finite logs
  // do not bring it back.
  EXPECT_EQ(LyapunovExponent(SetOf("OMWMMMMMMMWM")), kMinusInfinity);
  // An orbit that has escaped before its first step: no steps to take a mean of.
  EXPECT_TRUE(std::isnan(LyapunovExponentOf(set, 2000.0, 0.0)));
  // An orbit of NaNs never escapes and has no growth to take a log of.
  EXPECT_TRUE(std::isnan(LyapunovExponentOf(set, std::nan(""), 0.0)));
  // Just inside the disc: one step or more, and a number.
  EXPECT_TRUE(std::isfinite(LyapunovExponentOf(set, 999.0, 0.0)));
}

}  // namespace
