#include "engine/map/smooth_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/map/escape_rules.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// The smooth position as the definition writes it, clamp and all.
double SmoothByDefinition(int n, double s) {
  if (n == kStepCap) return kStepCap;
  double f = 1 - std::log2(std::log(s) / std::log(1e6));
  if (std::isnan(f) || f < 0) f = 0;
  if (f > 1) f = 1;
  return n + f;
}

TEST(SmoothPosition, TheEscapeLimitsLogarithmIsTheLibrarys) {
  volatile double limit = kEscapeLimit;  // computed at run time, not folded
  EXPECT_EQ(kLnEscapeLimit, std::log(limit));
}

TEST(SmoothPosition, FollowsTheDefinition) {
  const double onCircle = 600.0 * 600.0 + 800.0 * 800.0;  // exactly the limit
  const struct {
    int n;
    double s;
    double expected;  // NaN: as SmoothByDefinition
  } cases[] = {
      {0, onCircle, 1.0},  // ln(s) / ln(1e6) = 1: a whole step
      {127, onCircle, 128.0},  {5, 1e9, kNaN},         {0, 2e6, kNaN},         {127, 123456789.0, kNaN},
      {64, 9.99e11, kNaN},     {3, 1e13, 3.0},  // past the square of the limit: no fraction
      {3, 1e300, 3.0},         {3, kInfinity, 3.0},    {3, kNaN, 3.0},  // not a number: no fraction
      {3, 0.0, 3.0},                                                    // ln 0 = -inf, log2 of it NaN
      {3, -1.0, 3.0},          {3, 0.5, 3.0},                           // below 1: ln(s) < 0, log2 of it NaN
      {3, 1.0, 4.0},     // ln(s) = 0: log2 is -inf, clamped to a whole step
      {3, 1000.0, 4.0},  // inside the disc (never escaped): clamped to a whole step
      {kStepCap, kNaN, 128.0}, {kStepCap, 5e6, 128.0}, {kStepCap, 0.0, 128.0},
  };
  for (const auto& c : cases) {
    const double expected = std::isnan(c.expected) ? SmoothByDefinition(c.n, c.s) : c.expected;
    EXPECT_EQ(SmoothPosition(c.n, c.s), expected) << "n " << c.n << ", s " << c.s;
    EXPECT_TRUE(std::isfinite(SmoothPosition(c.n, c.s)));
  }
  // 1e9 is the limit to the power 1.5: the fraction is 1 - log2(1.5).
  EXPECT_NEAR(SmoothPosition(5, 1e9), 5 + (1 - std::log2(1.5)), 1e-12);
}

TEST(SmoothPosition, FallsAsTheOrbitEscapesFurther) {
  double previous = SmoothPosition(10, kEscapeLimit);
  for (double s = kEscapeLimit * 1.5; s < 1e12; s *= 1.5) {
    const double p = SmoothPosition(10, s);
    EXPECT_LE(p, previous) << s;
    EXPECT_GE(p, 10.0);
    previous = p;
  }
}

}  // namespace
