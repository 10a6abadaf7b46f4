// A held zoom as the viewer runs it: it starts once the button has been held
// still long enough, zooms by the clock about wherever the pointer is, stops
// at the limit of the numbers' precision, and paces its coarse frames by the
// time each took.
#include "windowed/pictures/held_zoom_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "windowed/pictures/view_geometry.h"

namespace {

using Moment = HeldZoomMotion::Moment;
using std::chrono::milliseconds;

const PictureFrame kFrame{-1.5, 2.5, 1, -2, 320, 240};
const Moment kPressed{100000};

/// A motion whose button went down at (x, y) and has just started zooming.
HeldZoomMotion Started(bool zoomIn, double x, double y) {
  HeldZoomMotion motion;
  motion.Press(zoomIn, x, y, kPressed);
  const HeldZoomMotion::Step start = motion.StepAt(kPressed + HeldZoom::kHoldTime, kFrame);
  EXPECT_TRUE(start.started);
  EXPECT_FALSE(start.next.has_value());
  return motion;
}

TEST(HeldZoomMotionTest, StartsOnceHeldStillLongEnough) {
  HeldZoomMotion motion;
  motion.Press(true, 40, 30, kPressed);
  const HeldZoomMotion::Step early = motion.StepAt(kPressed + HeldZoom::kHoldTime - Moment(1), kFrame);
  EXPECT_FALSE(early.started);
  EXPECT_FALSE(early.next.has_value());
  EXPECT_FALSE(motion.Zooming());
  EXPECT_TRUE(motion.StepAt(kPressed + HeldZoom::kHoldTime, kFrame).started);
  EXPECT_TRUE(motion.Zooming());
  EXPECT_FALSE(motion.StepAt(kPressed + HeldZoom::kHoldTime + Moment(15), kFrame).started);  // once
  EXPECT_TRUE(motion.Release());
  EXPECT_FALSE(motion.Zooming());
  EXPECT_FALSE(motion.Release());  // nothing was zooming any more
}

TEST(HeldZoomMotionTest, ZoomsByTheClockAboutThePointer) {
  const struct {
    bool zoomIn, fast;
    double rate;
  } cases[] = {
      {true, false, HeldZoom::kRate},
      {true, true, HeldZoom::kFastRate},
      {false, false, 1 / HeldZoom::kRate},
      {false, true, 1 / HeldZoom::kFastRate},
  };
  for (const auto& c : cases) {
    HeldZoomMotion motion = Started(c.zoomIn, 40, 30);
    motion.SetFast(c.fast);
    const Moment first = kPressed + HeldZoom::kHoldTime + Moment(500);
    const HeldZoomMotion::Step step = motion.StepAt(first, kFrame);
    ASSERT_TRUE(step.next.has_value());
    EXPECT_TRUE(SameBounds(*step.next, ZoomedAbout(kFrame, 40, 30, std::pow(c.rate, 0.5))));
    // Moved, the pointer steers the next step.
    motion.Move(200, 100);
    const HeldZoomMotion::Step steered = motion.StepAt(first + Moment(250), *step.next);
    ASSERT_TRUE(steered.next.has_value());
    EXPECT_TRUE(SameBounds(*steered.next, ZoomedAbout(*step.next, 200, 100, std::pow(c.rate, 0.25))));
  }
}

TEST(HeldZoomMotionTest, StopsAtTheLimitOfThePrecision) {
  // Two doubles apart a pixel: a zoom of a thousand times has no pixels left.
  const double left = 1;
  const double right = left + 320 * 2 * std::nextafter(1.0, 2.0) - 320 * 2;
  const PictureFrame deep{left, right, 1, 1 - (right - left) * 0.75, 320, 240};
  ASSERT_TRUE(UsableFrame(deep));
  HeldZoomMotion motion = Started(true, 160, 120);
  const HeldZoomMotion::Step step = motion.StepAt(kPressed + HeldZoom::kHoldTime + milliseconds(10000), deep);
  EXPECT_TRUE(step.atLimit);
  EXPECT_FALSE(step.next.has_value());
  EXPECT_TRUE(motion.Zooming());  // the button is still down
}

TEST(HeldZoomMotionTest, OneCoarseFrameAtATimeEachAtAStepChosenByTheTimeTheLastTook) {
  const struct {
    int stepBefore;
    int tookMs;
    int stepAfter;
  } cases[] = {
      {HeldZoomMotion::kFinerStep, 30, HeldZoomMotion::kFinerStep},  // within 25 frames a second
      {HeldZoomMotion::kFinerStep, 31, HeldZoomMotion::kCoarserStep},
      {HeldZoomMotion::kCoarserStep, 5, HeldZoomMotion::kFinerStep},  // time for four times its pixels
      {HeldZoomMotion::kCoarserStep, 6, HeldZoomMotion::kCoarserStep},
  };
  const HeldZoomMotion::Clock::time_point asked{};
  for (const auto& c : cases) {
    HeldZoomMotion motion;
    if (c.stepBefore == HeldZoomMotion::kCoarserStep) {
      motion.CoarseAsked(1, kFrame, asked);
      ASSERT_TRUE(motion.CoarseArrived(1, HeldZoomMotion::kFinerStep, asked + milliseconds(100)));
    }
    ASSERT_EQ(motion.CoarseStep(), c.stepBefore);
    EXPECT_FALSE(motion.CoarsePending());
    motion.CoarseAsked(7, kFrame, asked);
    EXPECT_TRUE(motion.CoarsePending());
    EXPECT_FALSE(motion.CoarseArrived(6, c.stepBefore, asked + milliseconds(c.tookMs)));  // another render
    EXPECT_TRUE(motion.CoarsePending());
    EXPECT_TRUE(motion.CoarseArrived(7, c.stepBefore, asked + milliseconds(c.tookMs)));
    EXPECT_FALSE(motion.CoarsePending());
    EXPECT_EQ(motion.CoarseStep(), c.stepAfter) << c.tookMs;
  }
}

TEST(HeldZoomMotionTest, ACoarseFrameFailedOrSupersededIsNoLongerWaitedFor) {
  HeldZoomMotion motion;
  motion.CoarseAsked(3, kFrame, {});
  motion.CoarseFailed(2);
  EXPECT_TRUE(motion.CoarsePending());
  motion.CoarseFailed(3);
  EXPECT_FALSE(motion.CoarsePending());
  motion.CoarseAsked(4, kFrame, {});
  motion.CoarseSuperseded();
  EXPECT_FALSE(motion.CoarsePending());
  EXPECT_FALSE(motion.CoarseArrived(4, HeldZoomMotion::kFinerStep, {}));
}

TEST(HeldZoomMotionTest, TheNextCoarseFrameIsWantedWhileTheViewMoves) {
  const PictureFrame moved = ZoomedAbout(kFrame, 10, 10, 1.5);
  HeldZoomMotion idle;
  EXPECT_FALSE(idle.WantsCoarseAfter(false, kFrame));
  HeldZoomMotion motion = Started(true, 10, 10);
  motion.CoarseAsked(5, kFrame, {});
  ASSERT_TRUE(motion.CoarseArrived(5, HeldZoomMotion::kFinerStep, {}));
  EXPECT_FALSE(motion.WantsCoarseAfter(true, kFrame));  // it shows the view asked for
  EXPECT_TRUE(motion.WantsCoarseAfter(true, moved));
  EXPECT_TRUE(motion.WantsCoarseAfter(false, kFrame));  // an exact render: the zoom goes on
  motion.Release();
  EXPECT_FALSE(motion.WantsCoarseAfter(true, moved));
}

}  // namespace
