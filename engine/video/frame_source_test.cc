/*
 * Checks that zoom and morph sources show exactly what their paths give. The morph tests call a
 * source at its first and last frame numbers and, for a loop, at one past the last; the zoom test
 * rebuilds each view from the path itself. SameFrame does the comparing, without tolerance.
 */
#include "engine/video/frame_source.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/map/letter_code.h"

namespace {

// Coefficients are compared bit for bit, so 0.0 and -0.0 differ there, while the view's edges use
// ==. The colouring is not compared.
bool SameFrame(const VideoFrame& a, const VideoFrame& b) {
  return memcmp(a.set.a, b.set.a, sizeof a.set.a) == 0 && a.frame.left == b.frame.left &&
         a.frame.right == b.frame.right && a.frame.top == b.frame.top && a.frame.bottom == b.frame.bottom &&
         a.frame.width == b.frame.width && a.frame.height == b.frame.height;
}

const std::vector<Keyframe> kThree = {
    {0, DecodeLetters("UIESNULXLARA", 12), {-2, 2, 1.5, -1.5}},
    {1, DecodeLetters("UIESNULXLBRA", 12), {-1, 1, 0.75, -0.75}},
    {2.5, DecodeLetters("VIESNULXLBRB", 12), {0, 0.4, 0.3, 0}},
};

TEST(FrameSource, AnOpenMorphRunsFromItsFirstKeyframeToItsLastWithOrWithoutEase) {
  const MorphPath path(kThree, false);
  for (const bool ease : {false, true}) {
    const FrameSource source = MorphFrameSource(path, 40, 30, 26, ease);
    EXPECT_TRUE(SameFrame(source(0), VideoFrame{kThree[0].set, {-2, 2, 1.5, -1.5, 40, 30}, {}}));
    EXPECT_TRUE(SameFrame(source(25), VideoFrame{kThree[2].set, {0, 0.4, 0.3, 0, 40, 30}, {}}));
    // Frame 10 of 26 is at 10 / 25 of 2.5 seconds: keyframe 1, eased or not
    // (smoothstep of 0.4 is not 0.4).
    EXPECT_EQ(MorphFrameSeconds(path, 10, 26, false), 1);
    // Smoothstep takes 0.4 to 3 x 0.16 - 2 x 0.064 = 0.352, which is about 0.88 of the 2.5
    // seconds.
    EXPECT_NE(MorphFrameSeconds(path, 10, 26, true), 1);
  }
}

TEST(FrameSource, TheFrameAfterALoopsLastIsItsFirst) {
  const MorphPath loop(kThree, true);
  const int64_t count = 30;
  const FrameSource source = MorphFrameSource(loop, 40, 30, count, false);
  // Frame 30 of 30 is at the loop's full length, where the path returns its first keyframe itself,
  // so the bits can match.
  EXPECT_TRUE(SameFrame(source(count), source(0)));
  EXPECT_FALSE(SameFrame(source(count - 1), source(0)));
  // Written in the order the code computes it, so that exact equality holds.
  EXPECT_EQ(MorphFrameSeconds(loop, count - 1, count, false), 29.0 / 30 * loop.Seconds());
}

TEST(FrameSource, AZoomsFramesAreItsPathsViewsOfOneMap) {
  const CoefficientSet set = DecodeLetters("UIESNULXLARA", 12);
  const ViewBounds start{-2, 2, 1.5, -1.5}, end{0.25, 0.35, 0.1, 0.025};
  const FrameSource source = ZoomFrameSource(set, start, end, 8, 6, 5, true);
  for (int64_t k = 0; k < 5; ++k) {
    const ViewBounds v = ZoomPath(start, end).At(FramePlace(k, 5, true));
    EXPECT_TRUE(SameFrame(source(k), VideoFrame{set, {v.left, v.right, v.top, v.bottom, 8, 6}, {}})) << k;
  }
}

}  // namespace
