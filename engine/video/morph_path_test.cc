#include "engine/video/morph_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/map/letter_code.h"

namespace {

Keyframe At(double seconds, const char* code, ViewBounds view) {
  return Keyframe{seconds, DecodeLetters(code, 12), view};
}

bool SameSet(const CoefficientSet& a, const CoefficientSet& b) { return memcmp(a.a, b.a, sizeof a.a) == 0; }

double Cx(const ViewBounds& v) { return (v.left + v.right) / 2; }
double W(const ViewBounds& v) { return v.right - v.left; }

// Four keyframes at uneven times, views of one aspect (3:4).
const std::vector<Keyframe> kFour = {
    At(0, "UIESNULXLARA", {-2, 2, 1.5, -1.5}),
    At(1.5, "UIESNULXLBRA", {-1, 1, 0.75, -0.75}),
    At(2, "VIESNULXLBRB", {0, 0.4, 0.2, -0.1}),
    At(5, "VIETNULXLBRB", {-4, 4, 3, -3}),
};

TEST(MorphPath, EachKeyframeIsReachedExactlyAtItsTime) {
  for (const bool loop : {false, true}) {
    const MorphPath path(kFour, loop);
    for (const Keyframe& k : kFour) {
      const MorphFrame frame = path.At(k.seconds);
      EXPECT_TRUE(SameSet(frame.set, k.set)) << k.seconds << (loop ? " loop" : "");
      EXPECT_EQ(frame.view, k.view) << k.seconds;
    }
  }
}

TEST(MorphPath, TwoKeyframesGiveAStraightLineAndAGeometricWidth) {
  const MorphPath path({At(0, "AAAAAAAAAAAA", {-2, 2, 1.5, -1.5}), At(4, "YYYYYYMMMMMM", {0, 0.04, 0.03, 0})}, false);
  EXPECT_EQ(path.Seconds(), 4);
  for (const double t : {0.4, 1.0, 2.0, 3.1, 3.96}) {
    const double u = t / 4;
    const MorphFrame f = path.At(t);
    EXPECT_NEAR(f.set.a[0], -1.2 + u * 2.4, 1e-15) << t;
    EXPECT_NEAR(f.set.a[11], -1.2 + u * 1.2, 1e-15) << t;
    EXPECT_NEAR(W(f.view), std::pow(4.0, 1 - u) * std::pow(0.04, u), 1e-13) << t;
    EXPECT_NEAR(Cx(f.view), u * 0.02, 1e-15) << t;
    EXPECT_NEAR((f.view.top - f.view.bottom) / W(f.view), 0.75, 1e-15) << t;
  }
}

TEST(MorphPath, BetweenKeyframesEachValueFollowsTheCatmullRomSplineOfItsNeighbours) {
  const MorphPath path(kFour, false);
  // The spline in its Hermite form, tangents (p2 - p0) / 2 and (p3 - p1) / 2.
  const auto hermite = [](double p0, double p1, double p2, double p3, double u) {
    const double m1 = (p2 - p0) / 2, m2 = (p3 - p1) / 2;
    return (2 * u * u * u - 3 * u * u + 1) * p1 + (u * u * u - 2 * u * u + u) * m1 +
           (-2 * u * u * u + 3 * u * u) * p2 + (u * u * u - u * u) * m2;
  };
  const struct {
    double t;
    int seg;
  } cases[] = {{0.3, 0}, {1.2, 0}, {1.7, 1}, {2.9, 2}, {4.99, 2}};
  for (const auto& c : cases) {
    const double t0 = kFour[c.seg].seconds, t1 = kFour[c.seg + 1].seconds;
    const double u = (c.t - t0) / (t1 - t0);
    const MorphFrame f = path.At(c.t);
    for (int i = 0; i < 12; ++i) {
      const double p1 = kFour[c.seg].set.a[i], p2 = kFour[c.seg + 1].set.a[i];
      const double p0 = c.seg > 0 ? kFour[c.seg - 1].set.a[i] : 2 * p1 - p2;
      const double p3 = c.seg + 2 < 4 ? kFour[c.seg + 2].set.a[i] : 2 * p2 - p1;
      EXPECT_NEAR(f.set.a[i], hermite(p0, p1, p2, p3, u), 1e-14) << c.t << " a" << i;
    }
  }
}

TEST(MorphPath, ThePathHasNoCornerAtAKeyframe) {
  // Left and right slopes (per unit of u on each side) agree at the inner
  // keyframes: Catmull-Rom's tangent there is shared, (p+1 - p-1) / 2 per
  // keyframe step, so scaled by each segment's length in time.
  const MorphPath path(kFour, false);
  const double h = 1e-6;
  for (int k = 1; k <= 2; ++k) {
    const double t = kFour[k].seconds;
    const double before = kFour[k].seconds - kFour[k - 1].seconds, after = kFour[k + 1].seconds - kFour[k].seconds;
    const double left = (path.At(t).set.a[0] - path.At(t - h * before).set.a[0]) / h;
    const double right = (path.At(t + h * after).set.a[0] - path.At(t).set.a[0]) / h;
    EXPECT_NEAR(left, right, 1e-5) << "keyframe " << k;
    EXPECT_NEAR(right, (kFour[k + 1].set.a[0] - kFour[k - 1].set.a[0]) / 2, 1e-5);
  }
}

TEST(MorphPath, ALoopClosesBackToItsFirstKeyframe) {
  const MorphPath loop(kFour, true);
  EXPECT_EQ(loop.Seconds(), 5 + 5.0 / 3) << "the closing segment lasts the mean of the others";
  EXPECT_EQ(MorphPath(kFour, true, 9).Seconds(), 9);
  const MorphFrame end = loop.At(loop.Seconds());
  EXPECT_TRUE(SameSet(end.set, kFour[0].set));
  EXPECT_EQ(end.view, kFour[0].view);
  // Near the end it is near the start, and it flows on: the slope into the
  // first keyframe from the closing segment is that out of it.
  const double h = 1e-6, closing = loop.Seconds() - 5, first = 1.5;
  const double left = (kFour[0].set.a[0] - loop.At(loop.Seconds() - h * closing).set.a[0]) / h;
  const double right = (loop.At(h * first).set.a[0] - kFour[0].set.a[0]) / h;
  EXPECT_NEAR(left, right, 1e-5);
  // An open path ends at its last keyframe instead.
  EXPECT_TRUE(SameSet(MorphPath(kFour, false).At(99).set, kFour[3].set));
}

TEST(MorphPath, CatmullRomPassesItsPointsExactly) {
  EXPECT_EQ(CatmullRom(0.3, -0.7, 1.1, 5, 0), -0.7);
  EXPECT_EQ(CatmullRom(0.3, -0.7, 1.1, 5, 1), 1.1);
}

}  // namespace
