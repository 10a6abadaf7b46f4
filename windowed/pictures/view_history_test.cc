// Back goes through the views in reverse, and a quick burst of wheel steps
// or of pans is undone in one go, while a pause starts another; Forward goes
// back over what Back undid, until a new change.
#include "windowed/pictures/view_history.h"

#include <gtest/gtest.h>

namespace {

PictureFrame At(double left) { return PictureFrame{left, left + 1, 1, 0, 64, 64}; }

/// The view shown when Back is asked.
const PictureFrame kShown = At(-1);

using Change = ViewHistory::Change;
using Moment = ViewHistory::Moment;

/// A moment well inside a burst that began at start.
Moment Soon(Moment start) { return start + ViewHistory::kBurstGap / 4; }

TEST(ViewHistoryTest, BackReturnsViewsInReverseAndThenNothing) {
  ViewHistory history;
  EXPECT_FALSE(history.Back(kShown));
  history.Leave(At(1), ViewHistory::Change::kRectangle, Moment{0});
  history.Leave(At(2), ViewHistory::Change::kRectangle, Moment{0});
  history.Leave(At(3), ViewHistory::Change::kWheel, Moment{0});
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.Back(kShown)->left, 3);
  EXPECT_EQ(history.Back(kShown)->left, 2);
  EXPECT_EQ(history.Back(kShown)->left, 1);
  EXPECT_FALSE(history.Back(kShown));
}

TEST(ViewHistoryTest, RunsOfWheelOrPanStepsAreOneChange) {
  ViewHistory history;
  history.Leave(At(1), Change::kWheel, Moment{0});
  history.Leave(At(2), Change::kWheel, Moment{0});  // same run: the view before it is kept
  history.Leave(At(3), Change::kPan, Moment{0});
  history.Leave(At(4), Change::kPan, Moment{0});
  history.Leave(At(5), Change::kRectangle, Moment{0});
  history.Leave(At(6), Change::kRectangle, Moment{0});  // rectangles are each their own
  EXPECT_EQ(history.Back(kShown)->left, 6);
  EXPECT_EQ(history.Back(kShown)->left, 5);
  EXPECT_EQ(history.Back(kShown)->left, 3);
  // After Back, a wheel step starts a new run.
  history.Leave(At(7), Change::kWheel, Moment{0});
  history.Leave(At(8), Change::kWheel, Moment{0});
  EXPECT_EQ(history.Back(kShown)->left, 7);
  EXPECT_EQ(history.Back(kShown)->left, 1);
  EXPECT_TRUE(history.Empty());
}

TEST(ViewHistoryTest, APauseEndsABurstAndEachBurstIsOneBackStep) {
  // Three bursts of wheel steps, each step well inside the gap of the one
  // before it; between the bursts a pause of the gap, or much longer.
  const Moment gap = ViewHistory::kBurstGap;
  const struct {
    const char* name;
    Moment pause;
  } cases[] = {{"the gap exactly", gap}, {"seconds", gap * 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewHistory history;
    Moment at{1000};
    double left = 0;
    for (int burst = 0; burst < 3; ++burst) {
      for (int step = 0; step < 40; ++step) {
        if (step > 0) at = Soon(at);
        history.Leave(At(left), Change::kWheel, at);
        left += 1;
      }
      at += c.pause;  // from the burst's last step
    }
    // Back returns the view before each burst: 0, 40 and 80 steps in.
    ASSERT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Back(kShown)->left, 80);
    EXPECT_EQ(history.Back(kShown)->left, 40);
    EXPECT_EQ(history.Back(kShown)->left, 0);
    EXPECT_TRUE(history.Empty());
  }
}

TEST(ViewHistoryTest, PansBurstLikeTheWheelAndOtherKindsOrAnEarlierTimeBreakABurst) {
  ViewHistory history;
  history.Leave(At(1), Change::kPan, Moment{0});
  history.Leave(At(2), Change::kPan, Soon(Moment{0}));          // joins
  history.Leave(At(3), Change::kWheel, Soon(Soon(Moment{0})));  // another kind
  history.Leave(At(4), Change::kWheel, Moment{0});              // a time before the last
  history.Leave(At(5), Change::kPan, Moment{0} + ViewHistory::kBurstGap);
  EXPECT_EQ(history.Back(kShown)->left, 5);
  EXPECT_EQ(history.Back(kShown)->left, 4);
  EXPECT_EQ(history.Back(kShown)->left, 3);
  EXPECT_EQ(history.Back(kShown)->left, 1);
  EXPECT_TRUE(history.Empty());
}

TEST(ViewHistoryTest, ForwardRetracesBackUntilANewChange) {
  ViewHistory history;
  EXPECT_FALSE(history.Forward(At(0)));
  history.Leave(At(1), Change::kRectangle, Moment{0});
  history.Leave(At(2), Change::kWheel, Moment{0});
  history.Leave(At(3), Change::kWheel, Moment{0});  // one burst with the step before
  // Shown: 4. Back twice, then forward to where the user was.
  EXPECT_EQ(history.Back(At(4))->left, 2);
  EXPECT_EQ(history.Back(At(2))->left, 1);
  EXPECT_TRUE(history.Empty());
  EXPECT_FALSE(history.NoneAhead());
  EXPECT_EQ(history.Forward(At(1))->left, 2);
  EXPECT_EQ(history.Forward(At(2))->left, 4);
  EXPECT_FALSE(history.Forward(At(4)));
  // And Back again from there.
  EXPECT_EQ(history.Back(At(4))->left, 2);
  // A new change after Back leaves nothing ahead; Back then goes through it.
  history.Leave(At(2), Change::kPan, Moment{0});
  EXPECT_TRUE(history.NoneAhead());
  EXPECT_FALSE(history.Forward(At(5)));
  EXPECT_EQ(history.Back(At(5))->left, 2);
  EXPECT_EQ(history.Back(At(2))->left, 1);
}

}  // namespace
