#include "engine/video/zoom_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

double Cx(const ViewBounds& v) { return (v.left + v.right) / 2; }
double Cy(const ViewBounds& v) { return (v.top + v.bottom) / 2; }
double W(const ViewBounds& v) { return v.right - v.left; }
double H(const ViewBounds& v) { return v.top - v.bottom; }

/// Within a few units in the last place of the view's width.
void ExpectClose(double actual, double expected, double scale, const char* what) {
  EXPECT_NEAR(actual, expected, 8e-15 * scale) << what;
}

TEST(ZoomPath, WidthIsGeometricAndTheSharedPointStaysInPlace) {
  const struct {
    const char* name;
    ViewBounds start, end;  // end already of the start's aspect
  } cases[] = {
      {"zoom in off centre", {-2, 2, 1.5, -1.5}, {0.25, 0.35, 0.1, 0.025}},
      {"zoom out", {0.25, 0.35, 0.1, 0.025}, {-2, 2, 1.5, -1.5}},
      {"wide aspect", {-3, 1, 0.5, -0.5}, {-1.2, -1.1, 0.0125, -0.0125}},
      {"deep zoom", {-2, 2, 2, -2}, {-0.75 - 1e-9, -0.75 + 1e-9, 0.1 + 1e-9, 0.1 - 1e-9}},
      {"end inside, touching the left edge", {-1, 1, 1, -1}, {-1, -0.5, 0.5, 0}},
  };
  const double places[] = {0.001, 0.1, 0.25, 0.5, 0.73, 0.999};
  for (const auto& c : cases) {
    const ZoomPath path(c.start, c.end);
    const double w0 = W(c.start), w1 = W(c.end), ratio = w1 / w0;
    // The point both views show at the same place: p + (c0 - p) ratio = c1.
    const double px = (Cx(c.end) - ratio * Cx(c.start)) / (1 - ratio);
    const double py = (Cy(c.end) - ratio * Cy(c.start)) / (1 - ratio);
    const double across = (px - c.start.left) / w0, down = (c.start.top - py) / H(c.start);
    for (const double s : places) {
      SCOPED_TRACE(std::string(c.name) + " at s=" + std::to_string(s));
      const ViewBounds v = path.At(s);
      const double width = std::pow(w0, 1 - s) * std::pow(w1, s);
      const double scale = std::max({width, std::abs(Cx(v)), std::abs(Cy(v))});
      ExpectClose(W(v), width, scale, "width");
      ExpectClose(H(v), width * H(c.start) / w0, scale, "height keeps the aspect");
      const double r = width / w0;
      ExpectClose(Cx(v), px + (Cx(c.start) - px) * r, scale, "centre x");
      ExpectClose(Cy(v), py + (Cy(c.start) - py) * r, scale, "centre y");
      // The shared point: at the same fraction of the screen all the way.
      const double slack = 1e-14 * (1 + std::abs(px) + std::abs(py)) / width;
      EXPECT_NEAR((px - v.left) / W(v), across, slack);
      EXPECT_NEAR((v.top - py) / H(v), down, slack);
    }
    EXPECT_EQ(path.At(0), c.start);
    EXPECT_EQ(path.At(1), c.end);
  }
}

TEST(ZoomPath, EqualWidthsPanAtAConstantRate) {
  const ViewBounds start{-2, 2, 1.5, -1.5}, end{1, 5, 0.5, -2.5};
  const ZoomPath path(start, end);
  for (const double s : {0.1, 0.5, 0.9}) {
    const ViewBounds v = path.At(s);
    EXPECT_DOUBLE_EQ(W(v), 4);
    EXPECT_DOUBLE_EQ(H(v), 3);
    EXPECT_NEAR(Cx(v), 3 * s, 1e-15);
    EXPECT_NEAR(Cy(v), -s, 1e-15);
  }
  // Nearly equal widths: the centre moves nearly linearly, not through a
  // fixed point far away lost to rounding.
  const ZoomPath near(start, ViewBounds{1, 5 + 1e-13, 0.5, -2.5 - 0.75e-13});
  EXPECT_NEAR(Cx(near.At(0.5)), 1.5, 1e-12);
}

TEST(FitToAspect, WidensAboutTheCentreOnlyWhenTheAspectDiffers) {
  const ViewBounds start{-2, 2, 1.5, -1.5};  // height 3/4 of the width
  const struct {
    ViewBounds end;
    ViewBounds fitted;
    bool widened;
  } cases[] = {
      {{0, 4, 3, 0}, {0, 4, 3, 0}, false},
      {{0, 4, 1, 0}, {0, 4, 2, -1}, true},        // too flat: taller
      {{0, 1, 3, 0}, {-1.5, 2.5, 3, 0}, true},   // too narrow: wider
      {{0.1, 0.5, -0.2, -0.5}, {0.1, 0.5, -0.2, -0.5}, false},  // 0.3 / 0.4 only to the last bits
  };
  for (const auto& c : cases) {
    const FittedView fitted = FitToAspect(c.end, start);
    EXPECT_EQ(fitted.view, c.fitted);
    EXPECT_EQ(fitted.widened, c.widened);
  }
  EXPECT_EQ(ViewAround(1, 2, 0.5, start), (ViewBounds{0.75, 1.25, 2.1875, 1.8125}));
}

TEST(FramePlace, EndsAtBothViewsAndEasesBySmoothstep) {
  EXPECT_EQ(FramePlace(0, 11, false), 0);
  EXPECT_EQ(FramePlace(10, 11, false), 1);
  EXPECT_DOUBLE_EQ(FramePlace(3, 11, false), 0.3);
  EXPECT_EQ(FramePlace(0, 11, true), 0);
  EXPECT_EQ(FramePlace(10, 11, true), 1);
  EXPECT_DOUBLE_EQ(FramePlace(5, 11, true), 0.5);
  EXPECT_DOUBLE_EQ(FramePlace(1, 11, true), 3 * 0.01 - 2 * 0.001);
  EXPECT_EQ(FramePlace(0, 1, true), 0);
}

TEST(VideoFrameCount, RoundsSecondsTimesFpsToTheNearestWholeFrame) {
  EXPECT_EQ(VideoFrameCount(10, 30), 300);
  EXPECT_EQ(VideoFrameCount(1, 29.97), 30);
  EXPECT_EQ(VideoFrameCount(0.05, 10), 1);  // a half rounds up
  EXPECT_EQ(VideoFrameCount(0.04, 10), std::nullopt);
  EXPECT_EQ(VideoFrameCount(1e9, 60), std::nullopt);
}

TEST(VideoFrameCount, NeedsALengthAndARateEachInBoundsWhateverTheirProduct) {
  // Each of these makes one frame, or a few.
  EXPECT_EQ(VideoFrameCount(1e300, 1e-300), std::nullopt);
  EXPECT_EQ(VideoFrameCount(1e7, 1e-7), std::nullopt);
  EXPECT_EQ(VideoFrameCount(1e-3, kMostVideoFps + 1), std::nullopt);
  EXPECT_EQ(VideoFrameCount(kMostVideoSeconds, 10), kMostVideoFrames);
  EXPECT_EQ(VideoFrameCount(100, kLeastVideoFps), 1);
  EXPECT_EQ(VideoFrameCount(0.001, kMostVideoFps), 1);
  EXPECT_FALSE(UsableVideoSeconds(0));
  EXPECT_FALSE(UsableVideoSeconds(std::nextafter(kMostVideoSeconds, 2 * kMostVideoSeconds)));
  EXPECT_FALSE(UsableVideoFps(std::nextafter(kLeastVideoFps, 0.0)));
  EXPECT_FALSE(UsableVideoFps(std::nan("")));
}

}  // namespace
