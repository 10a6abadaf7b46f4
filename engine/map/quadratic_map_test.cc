#include "engine/map/quadratic_map.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/map/letter_code.h"

TEST(CoefficientOf, IsTheProductOfKAndTheDoubleNearestATenth) {
  EXPECT_EQ(CoefficientOf(3), 0.30000000000000004);
  EXPECT_EQ(CoefficientOf(12), 1.2000000000000002);
  EXPECT_EQ(CoefficientOf(-7), -0.7000000000000001);
  EXPECT_NE(CoefficientOf(3), 0.3);
}

TEST(StepMap, FromTheOriginGivesA0AndA6AndCountsOne) {
  const CoefficientSet set = DecodeLetters("QRJATYDIMOEU", 12);
  double x = 0, y = 0;
  int32_t count = 41;
  StepMap(set, x, y, count);
  EXPECT_EQ(x, set.a[0]);
  EXPECT_EQ(y, set.a[6]);
  EXPECT_EQ(count, 42);
}

TEST(StepMap, GivesTheRecordedPointsBitForBit) {
  // Recorded with every product and sum rounded by itself in the map's
  // order. Each differs from x' = a0 + a1 x + a2 x^2 + ... summed in the
  // textbook order, and a fused multiply-add anywhere changes it too.
  const struct {
    const char* code;
    double x, y, expectX, expectY;
  } cases[] = {
      {"QRJATYDIMOEU", 0.7, -1.3, 2.813, 1.0300000000000002},
      {"KJNXBNCBWHEQ", -2.5, 1.75, -5.2562500000000005, 10.0125},
      {"UIESNULXLARA", 0.1, 0.2, 0.8160000000000001, 0.037000000000000005},
      {"YYYYYYYYYYYY", 3.3, -0.9, 14.555999999999997, 14.555999999999997},
  };
  for (const auto& c : cases) {
    const CoefficientSet set = DecodeLetters(c.code, strlen(c.code));
    double x = c.x, y = c.y;
    int32_t count = 0;
    StepMap(set, x, y, count);
    EXPECT_EQ(x, c.expectX) << c.code;
    EXPECT_EQ(y, c.expectY) << c.code;
  }
}

TEST(StepMap, FiveStepsOfAnOrbitFromTheOriginLandOnTheRecordedPoint) {
  const CoefficientSet set = DecodeLetters("KJNXBNCBWHEQ", 12);
  double x = 0, y = 0;
  int32_t count = 0;
  for (int i = 0; i < 5; ++i) StepMap(set, x, y, count);
  EXPECT_EQ(x, 0.37582113543569623);
  EXPECT_EQ(y, -0.8613467224004867);
  EXPECT_EQ(count, 5);
}
