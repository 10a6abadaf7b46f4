// A view taken to another size: the same bounds to the bit at the same
// aspect, and otherwise widened about its centre with its pixels' shape, so
// that a video or a window of another aspect shows all of it, unstretched.
#include "engine/map/frame_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Resized, KeepsTheBoundsToTheBitAtTheSameAspect) {
  // Bounds whose halves and scales round: the arithmetic of a widening
  // would not give them back exactly.
  const PictureFrame frame{-1.1, 2.3, 0.7, -1.85, 640, 480};
  for (const auto& [width, height] : {std::pair{320, 240}, std::pair{1280, 960}, std::pair{64, 48}}) {
    const PictureFrame resized = Resized(frame, width, height);
    EXPECT_EQ(resized.left, frame.left) << width;
    EXPECT_EQ(resized.right, frame.right) << width;
    EXPECT_EQ(resized.top, frame.top) << width;
    EXPECT_EQ(resized.bottom, frame.bottom) << width;
    EXPECT_EQ(resized.width, width);
    EXPECT_EQ(resized.height, height);
  }
}

TEST(Resized, WidensAboutTheCentreWithThePixelsShape) {
  // 10 x 10 of the plane at 640 x 480: pixels 4:3 wider in the plane than
  // high, as the search's default pictures have them.
  const PictureFrame frame{-5, 5, 5, -5, 640, 480};
  struct Case {
    int32_t width, height;
    double planeWidth, planeHeight;
  };
  for (const Case& c : {Case{1280, 720, 10 * 1280.0 / 960, 10}, Case{480, 480, 10, 10 * 480.0 / 360},
                        Case{320, 180, 10 * 320.0 / 240, 10}}) {
    const PictureFrame resized = Resized(frame, c.width, c.height);
    EXPECT_NEAR(resized.right - resized.left, c.planeWidth, 1e-12) << c.width << "x" << c.height;
    EXPECT_NEAR(resized.top - resized.bottom, c.planeHeight, 1e-12) << c.width << "x" << c.height;
    EXPECT_NEAR(resized.left + resized.right, 0, 1e-12);
    EXPECT_NEAR(resized.top + resized.bottom, 0, 1e-12);
  }
}

}  // namespace
