#include "console/key_watch.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

/// Polls until the throttle says to look; how many polls that took.
long PollsUntilDue(LookThrottle& throttle, long most) {
  for (long polls = 1; polls <= most; ++polls)
    if (throttle.Due()) return polls;
  return -1;
}

}  // namespace

TEST(LookThrottle, LooksAtOnceThenOnlyAfterItsIntervalAndItsPolls) {
  LookThrottle throttle;
  EXPECT_TRUE(throttle.Due()) << "the first poll looks, so a key typed ahead stops the run at once";
  // Right after a look, a whole round of polls passes without another.
  for (unsigned i = 0; i < kPollsPerClockLook; ++i) EXPECT_FALSE(throttle.Due());
  // Once the interval has passed (the sleep is long enough for any tick of a
  // coarse clock), the next round of polls looks once.
  usleep(20000);
  const long polls = PollsUntilDue(throttle, 10L * kPollsPerClockLook);
  EXPECT_GT(polls, 0);
  EXPECT_LE(polls, static_cast<long>(kPollsPerClockLook));
}

TEST(InputWaiting, SeesWaitingBytesAndLeavesThemUnread) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_FALSE(InputWaiting(ends[0]));
  ASSERT_EQ(write(ends[1], "q", 1), 1);
  EXPECT_TRUE(InputWaiting(ends[0]));
  EXPECT_TRUE(InputWaiting(ends[0]));
  char key = 0;
  EXPECT_EQ(read(ends[0], &key, 1), 1);
  EXPECT_EQ(key, 'q');
  EXPECT_FALSE(InputWaiting(-1)) << "a closed descriptor is no key";
  close(ends[0]);
  close(ends[1]);
}
