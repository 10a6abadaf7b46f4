// Back goes through the views in reverse, and a run of wheel steps or of
// pans is undone in one go.
#include "windowed/pictures/view_history.h"

#include <gtest/gtest.h>

namespace {

PictureFrame At(double left) { return PictureFrame{left, left + 1, 1, 0, 64, 64}; }

TEST(ViewHistoryTest, BackReturnsViewsInReverseAndThenNothing) {
  ViewHistory history;
  EXPECT_FALSE(history.Back());
  history.Leave(At(1), ViewHistory::Change::kRectangle);
  history.Leave(At(2), ViewHistory::Change::kRectangle);
  history.Leave(At(3), ViewHistory::Change::kWheel);
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.Back()->left, 3);
  EXPECT_EQ(history.Back()->left, 2);
  EXPECT_EQ(history.Back()->left, 1);
  EXPECT_FALSE(history.Back());
}

TEST(ViewHistoryTest, RunsOfWheelOrPanStepsAreOneChange) {
  using Change = ViewHistory::Change;
  ViewHistory history;
  history.Leave(At(1), Change::kWheel);
  history.Leave(At(2), Change::kWheel);  // same run: the view before it is kept
  history.Leave(At(3), Change::kPan);
  history.Leave(At(4), Change::kPan);
  history.Leave(At(5), Change::kRectangle);
  history.Leave(At(6), Change::kRectangle);  // rectangles are each their own
  EXPECT_EQ(history.Back()->left, 6);
  EXPECT_EQ(history.Back()->left, 5);
  EXPECT_EQ(history.Back()->left, 3);
  // After Back, a wheel step starts a new run.
  history.Leave(At(7), Change::kWheel);
  history.Leave(At(8), Change::kWheel);
  EXPECT_EQ(history.Back()->left, 7);
  EXPECT_EQ(history.Back()->left, 1);
  EXPECT_TRUE(history.Empty());
}

}  // namespace
