#include "engine/map/orbit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"

namespace {

CoefficientSet SetOf(const char* code) { return DecodeLetters(code, strlen(code)); }

/// The points of (x, y) under set, stepped here with StepMap for n steps.
std::vector<PlanePoint> Steps(const CoefficientSet& set, double x, double y, int n) {
  std::vector<PlanePoint> points;
  int32_t count = 0;
  for (int i = 0; i < n; ++i) {
    StepMap(set, x, y, count);
    points.push_back({x, y});
  }
  return points;
}

TEST(OrbitOf, IsTheMapsStepsAndThePixelsCountInARender) {
  // Every pixel of a small picture, over sets with fast, slow and capped
  // pixels, in the widest kernel the processor has.
  PictureFrame frame;
  frame.left = -3, frame.right = 2.5, frame.top = 2, frame.bottom = -3.5;
  frame.width = 29;
  frame.height = 23;
  const View view = View::Of(frame);
  int capped = 0, escaped = 0;
  for (const char* code : {"KJNXBNCBWHEQ", "UIESNULXLARA", "PTIIXRELJCXO"}) {
    const CoefficientSet set = SetOf(code);
    std::vector<uint8_t> counts;
    ASSERT_TRUE(
        RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts));
    for (int32_t r = 0; r < frame.height; ++r) {
      for (int32_t c = 0; c < frame.width; ++c) {
        const Orbit orbit = OrbitOf(set, view.X(c), view.Y(r));
        ASSERT_EQ(orbit.count, counts[static_cast<size_t>(r) * frame.width + c])
            << code << " " << c << "," << r;
        ASSERT_EQ(orbit.points.size(), static_cast<size_t>(orbit.count));
        ASSERT_EQ(orbit.points, Steps(set, view.X(c), view.Y(r), orbit.count))
            << code << " " << c << "," << r;
        (orbit.count == kStepCap ? capped : escaped)++;
      }
    }
  }
  EXPECT_GT(capped, 0);
  EXPECT_GT(escaped, 0);
}

TEST(OrbitOf, EndsWhereThePixelRuleSays) {
  const CoefficientSet set = SetOf("KJNXBNCBWHEQ");
  // A start on or past the edge of the escape disc has escaped: no steps.
  EXPECT_EQ(OrbitOf(set, 1000.0, 0.0).count, 0);
  EXPECT_TRUE(OrbitOf(set, 0.0, -1000.0).points.empty());
  // The last point is the first at the limit or past it; those before are inside.
  const Orbit orbit = OrbitOf(set, 999.0, 0.0);
  ASSERT_GT(orbit.count, 0);
  const PlanePoint last = orbit.points.back();
  EXPECT_GE(last.x * last.x + last.y * last.y, kEscapeLimit);
  for (size_t i = 0; i + 1 < orbit.points.size(); ++i) {
    const PlanePoint p = orbit.points[i];
    EXPECT_LT(p.x * p.x + p.y * p.y, kEscapeLimit) << i;
  }
  // A fixed point runs to the cap: the zero map keeps the origin.
  const Orbit still = OrbitOf(SetOf("MMMMMMMMMMMM"), 0.0, 0.0);
  EXPECT_EQ(still.count, kStepCap);
  EXPECT_EQ(still.points, std::vector<PlanePoint>(kStepCap, PlanePoint{0, 0}));
}

}  // namespace
