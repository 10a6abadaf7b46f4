// The viewer's moves worked out in pixels: a dragged rectangle's corners are
// the renderer's own pixel corners, the aspect is kept, the wheel keeps the
// point under the cursor, and a resize keeps the view in sight.
#include "windowed/pictures/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The order is left, right, top, bottom. The plane's y grows upwards, so top is the larger of the
// last two bounds in a usable frame.
PictureFrame Frame(double left, double right, double top, double bottom, int32_t width, int32_t height) {
  return PictureFrame{left, right, top, bottom, width, height};
}

TEST(ViewGeometryTest, RectangleOfTheWindowsAspectMapsToTheRenderersPixelCorners) {
  struct Case {
    PictureFrame frame;
    PixelRect rect;
    int32_t left, top, right, bottom;  // pixel corners expected
  };
  // Each rectangle already has its frame's aspect, so nothing is widened. In the first, 80 x 60 in
  // 320 x 240, the two products compared are 80 * 240 and 60 * 320, both 19200.
  const Case cases[] = {
      {Frame(-5, 5, 5, -5, 320, 240), {40, 30, 120, 90}, 40, 30, 120, 90},
      {Frame(-5, 5, 5, -5, 320, 240), {120, 90, 40, 30}, 40, 30, 120, 90},  // dragged up and left
      {Frame(-1.5, 2.5, 1, -2, 1280, 960), {1, 2, 641, 482}, 1, 2, 641, 482},
      {Frame(0.1, 0.3, 0.7, 0.2, 300, 200), {3, 7, 33, 27}, 3, 7, 33, 27},
  };
  for (const Case& c : cases) {
    const View view = View::Of(c.frame);
    const PictureFrame zoomed = ZoomedToRectangle(c.frame, c.rect);
    // The bounds are compared exactly, without a tolerance: unwidened corners stay whole pixel
    // positions, so they must give the very doubles that View gives for them.
    EXPECT_EQ(zoomed.left, view.X(c.left));
    EXPECT_EQ(zoomed.right, view.X(c.right));
    EXPECT_EQ(zoomed.top, view.Y(c.top));
    EXPECT_EQ(zoomed.bottom, view.Y(c.bottom));
    EXPECT_EQ(zoomed.width, c.frame.width);
    EXPECT_EQ(zoomed.height, c.frame.height);
  }
}

TEST(ViewGeometryTest, NarrowOrFlatRectangleWidensAboutItsCentreToTheAspect) {
  const PictureFrame frame = Frame(-5, 5, 5, -5, 400, 200);  // 2:1 pixels, non-square plane units
  // One rectangle for each branch of the widening. The first is 20 x 100 and becomes 200 x 100,
  // columns 10 to 210; the second is 200 x 10 and becomes 200 x 100, rows 5 to 105.
  for (const PixelRect rect : {PixelRect{100, 50, 120, 150}, PixelRect{100, 50, 300, 60}}) {
    const PictureFrame zoomed = ZoomedToRectangle(frame, rect);
    const View before = View::Of(frame), after = View::Of(zoomed);
    // Same pixel shape: both scales grew by the same factor.
    EXPECT_NEAR(after.xscale / before.xscale, after.yscale / before.yscale, 1e-12);
    // Centre kept, all of the dragged rectangle inside.
    const PlanePoint centre = PointAt(frame, (rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2);
    EXPECT_NEAR((zoomed.left + zoomed.right) / 2, centre.x, 1e-12);
    EXPECT_NEAR((zoomed.top + zoomed.bottom) / 2, centre.y, 1e-12);
    const PlanePoint a = PointAt(frame, rect.x0, rect.y0), b = PointAt(frame, rect.x1, rect.y1);
    EXPECT_LE(zoomed.left, std::min(a.x, b.x) + 1e-12);
    EXPECT_GE(zoomed.right, std::max(a.x, b.x) - 1e-12);
    // Plane y falls as the row grows, so the top is held against the larger y of the two corners
    // and the bottom against the smaller.
    EXPECT_GE(zoomed.top, std::max(a.y, b.y) - 1e-12);
    EXPECT_LE(zoomed.bottom, std::min(a.y, b.y) + 1e-12);
  }
}

TEST(ViewGeometryTest, WheelZoomKeepsThePointUnderTheCursorAndScales) {
  const PictureFrame frame = Frame(-5, 5, 5, -5, 640, 480);
  for (const double factor : {1.25, 1 / 1.25, 4.0}) {
    // PlanePoint only carries a column and a row here, not a point of the plane. The middle cursor
    // lies between pixel corners, as the fixed point need not be a whole position.
    for (const PlanePoint cursor : {PlanePoint{0, 0}, PlanePoint{17.5, 400.25}, PlanePoint{639, 479}}) {
      const PictureFrame zoomed = ZoomedAbout(frame, cursor.x, cursor.y, factor);
      const PlanePoint before = PointAt(frame, cursor.x, cursor.y),
                       after = PointAt(zoomed, cursor.x, cursor.y);
      EXPECT_NEAR(after.x, before.x, 1e-12);
      EXPECT_NEAR(after.y, before.y, 1e-12);
      // Scaling up by factor divides the extent by it: at 4.0 the width of 10 becomes 2.5, and 2.5
      // * 4 is 10 again.
      EXPECT_NEAR((zoomed.right - zoomed.left) * factor, frame.right - frame.left, 1e-12);
      EXPECT_NEAR((zoomed.top - zoomed.bottom) * factor, frame.top - frame.bottom, 1e-12);
    }
  }
}

TEST(ViewGeometryTest, CoarsenedFrameSamplesEveryStepthPixelCornerAndCoversTheFrame) {
  struct Case {
    PictureFrame frame;
    int32_t step, width, height;
  };
  // In the third case 321 / 4 leaves 1 and 243 / 4 leaves 3, so both counts round up, to 81 and
  // 61. Those blocks span 324 x 244 fine pixels, 3 columns and 1 row past the frame. A step of 1
  // returns the frame as it is.
  const Case cases[] = {
      {Frame(-5, 5, 5, -5, 1280, 960), 2, 640, 480},
      {Frame(-5, 5, 5, -5, 1280, 960), 4, 320, 240},
      {Frame(-1.5, 2.5, 1, -2, 321, 243), 4, 81, 61},  // the last block reaches past the frame
      {Frame(0.1, 0.3, 0.7, 0.2, 300, 200), 1, 300, 200},
  };
  for (const Case& c : cases) {
    const PictureFrame coarse = Coarsened(c.frame, c.step);
    EXPECT_EQ(coarse.width, c.width);
    EXPECT_EQ(coarse.height, c.height);
    const View fine = View::Of(c.frame), sampled = View::Of(coarse);
    // Each coarse pixel's corner is every step-th corner of the frame, to
    // rounding, and the coarse frame covers the whole of it.
    const double pixel = (c.frame.right - c.frame.left) / c.frame.width;
    // The first two, a middle and the last column are sampled: a wrong scale shows most at the
    // last, where its error has added up. The tolerance is a share of a pixel's width, so it suits
    // frames of any extent.
    for (int32_t i : {0, 1, c.width / 2, c.width - 1}) {
      EXPECT_NEAR(sampled.X(i), fine.X(i * c.step), pixel * 1e-9);
    }
    for (int32_t i : {0, 1, c.height - 1}) EXPECT_NEAR(sampled.Y(i), fine.Y(i * c.step), pixel * 1e-9);
    // Left and top are copied, never recomputed, so they are compared exactly; right and bottom go
    // through the mapping and get a tolerance.
    EXPECT_EQ(coarse.left, c.frame.left);
    EXPECT_EQ(coarse.top, c.frame.top);
    EXPECT_GE(coarse.right, c.frame.right - pixel * 1e-9);
    EXPECT_LE(coarse.bottom, c.frame.bottom + pixel * 1e-9);
    EXPECT_TRUE(UsableFrame(coarse));
  }
}

TEST(ViewGeometryTest, PanByWholePixelsStartsAtThatPixelsCorner) {
  const PictureFrame frame = Frame(-5, 5, 5, -5, 640, 480);
  const View view = View::Of(frame);
  // A negative row lies above the frame. At 64 pixels a unit across and 48 down, this moves the
  // left from -5 to -4 and the top from 5 to 6.
  const PictureFrame panned = Panned(frame, 64, -48);
  EXPECT_EQ(panned.left, view.X(64));
  EXPECT_EQ(panned.top, view.Y(-48));
  EXPECT_NEAR(panned.right - panned.left, 10, 1e-12);
  EXPECT_NEAR(panned.top - panned.bottom, 10, 1e-12);
}

TEST(ViewGeometryTest, ResizeKeepsTheCentreShowsAllOfTheViewAndIsExactWhenUnchanged) {
  const PictureFrame frame = Frame(-1.5, 2.5, 1, -2, 640, 480);
  const PictureFrame same = Resized(frame, 640, 480);
  // An unchanged size must give the same bounds to the bit, or a view would drift through resizes
  // that change nothing.
  EXPECT_EQ(same.left, frame.left);
  EXPECT_EQ(same.bottom, frame.bottom);
  struct Size {
    int32_t width, height;
  };
  // The same aspect, a wider one, a taller one, and a smaller size that is also wider. The centre
  // expected is that of the frame: (-1.5 + 2.5) / 2 = 0.5 and (1 - 2) / 2 = -0.5.
  for (const Size size : {Size{1280, 960}, Size{1000, 480}, Size{640, 900}, Size{100, 50}}) {
    const PictureFrame resized = Resized(frame, size.width, size.height);
    EXPECT_EQ(resized.width, size.width);
    EXPECT_NEAR((resized.left + resized.right) / 2, 0.5, 1e-12);
    EXPECT_NEAR((resized.top + resized.bottom) / 2, -0.5, 1e-12);
    EXPECT_LE(resized.left, frame.left + 1e-12);
    EXPECT_GE(resized.right, frame.right - 1e-12);
    EXPECT_GE(resized.top, frame.top - 1e-12);
    EXPECT_LE(resized.bottom, frame.bottom + 1e-12);
    const View before = View::Of(frame), after = View::Of(resized);
    EXPECT_NEAR(after.xscale / before.xscale, after.yscale / before.yscale, 1e-12);
  }
}

TEST(ViewGeometryTest, UsableFramesStopAtThePrecisionOfDoubles) {
  EXPECT_TRUE(UsableFrame(Frame(-5, 5, 5, -5, 640, 480)));
  // A pixel is about 1.6e-13 wide here, while doubles near 0.3 lie about 5.6e-17 apart, so
  // neighbouring corners differ. In the next case a pixel is about 1.6e-18, far below that
  // spacing.
  EXPECT_TRUE(UsableFrame(Frame(0.3, 0.3 + 1e-10, 0.2 + 1e-10, 0.2, 640, 480)));
  EXPECT_FALSE(UsableFrame(Frame(0.3, 0.3 + 1e-15, 0.2 + 1e-15, 0.2, 640, 480)));  // pixels coincide
  EXPECT_FALSE(UsableFrame(Frame(5, -5, 5, -5, 640, 480)));
  EXPECT_FALSE(UsableFrame(Frame(-5, 5, -5, 5, 640, 480)));
  EXPECT_FALSE(UsableFrame(Frame(-5, 5, 5, -5, 0, 480)));
  EXPECT_FALSE(UsableFrame(Frame(-INFINITY, 5, 5, -5, 640, 480)));
  // Each bound is finite and in order, so the first checks pass; it is the difference, 2e308, that
  // no double can hold.
  EXPECT_FALSE(UsableFrame(Frame(-1e308, 1e308, 5, -5, 640, 480)));  // width overflows
  // Zooming by the wheel ends there instead of going on for ever.
  PictureFrame deep = Frame(-5, 5, 5, -5, 640, 480);
  int steps = 0;
  // The cap of 1000 turns a check that never refuses into a failed test rather than an endless
  // loop. The pixels should merge after roughly 140 steps.
  while (UsableFrame(deep) && steps < 1000) {
    deep = ZoomedAbout(deep, 100, 100, 1.25);
    ++steps;
  }
  EXPECT_LT(steps, 1000);
}

TEST(ViewGeometryTest, PixelUnderAPositionIsTheOneWhoseSquareHoldsIt) {
  const PictureFrame frame = Frame(-5, 5, 5, -5, 320, 240);
  // Every comparison with NaN is false, so PixelUnder must ask whether the position is inside and
  // negate that; asking whether it is outside would let NaN through to the integer cast.
  const double nan = std::nan("");
  const struct {
    double x, y;
    std::optional<Pixel> pixel;
  } cases[] = {
      {0, 0, Pixel{0, 0}},           {0.99, 0.5, Pixel{0, 0}}, {1, 239.9, Pixel{1, 239}},
      {319.999, 12, Pixel{319, 12}}, {320, 12, std::nullopt},   // past the right edge
      {12, 240, std::nullopt},       {-0.01, 3, std::nullopt},  // left of the canvas: floor is -1
      {3, -0.5, std::nullopt},       {nan, 3, std::nullopt},   {3, nan, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Pixel> pixel = PixelUnder(frame, c.x, c.y);
    // This has to end the test on a mismatch, since the lines below read both optionals.
    ASSERT_EQ(pixel.has_value(), c.pixel.has_value()) << c.x << " " << c.y;
    if (!pixel) continue;
    EXPECT_EQ(pixel->column, c.pixel->column) << c.x;
    EXPECT_EQ(pixel->row, c.pixel->row) << c.y;
  }
}

TEST(ViewGeometryTest, SameBoundsTellsEveryBoundAndTheSize) {
  const PictureFrame frame = Frame(-1.5, 2.5, 1, -2, 640, 480);
  EXPECT_TRUE(SameBounds(frame, frame));
  const auto changed = [&](auto change) {
    PictureFrame other = frame;
    change(other);
    return other;
  };
  // Each frame differs from the original in one member only, the bounds by a single step between
  // doubles, so a comparison that skipped a member or allowed a tolerance would fail here.
  const PictureFrame others[] = {
      changed([](PictureFrame& f) { f.left = std::nextafter(f.left, 0.0); }),
      changed([](PictureFrame& f) { f.right = std::nextafter(f.right, 0.0); }),
      changed([](PictureFrame& f) { f.top = std::nextafter(f.top, 0.0); }),
      changed([](PictureFrame& f) { f.bottom = std::nextafter(f.bottom, 0.0); }),
      changed([](PictureFrame& f) { f.width += 1; }),
      changed([](PictureFrame& f) { f.height += 1; }),
  };
  for (const PictureFrame& other : others) {
    EXPECT_FALSE(SameBounds(frame, other));
    EXPECT_FALSE(SameBounds(other, frame));
  }
}

}  // namespace
