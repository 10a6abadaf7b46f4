#include "console/key_watch.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

/// A clock that moves only when the test moves it.
long fakeNow = 0;
long FakeClock() { return fakeNow; }

/// Polls until the throttle says to look; how many polls that took, or -1.
long PollsUntilDue(LookThrottle& throttle, long most) {
  for (long polls = 1; polls <= most; ++polls)
    if (throttle.Due()) return polls;
  return -1;
}

}  // namespace

TEST(LookThrottle, LooksAtOnceThenOncePerIntervalAfterARoundOfPolls) {
  fakeNow = 5000000;
  LookThrottle throttle(FakeClock);
  EXPECT_TRUE(throttle.Due()) << "the first poll looks, so a key typed ahead stops the run at once";
  // While the interval has not passed, no number of polls looks again.
  fakeNow += kTerminalLookMicroseconds - 1;
  EXPECT_EQ(PollsUntilDue(throttle, 5L * kPollsPerClockLook), -1);
  // Once it has, the clock is read at the end of the current round of polls.
  fakeNow += 1;
  const long polls = PollsUntilDue(throttle, 5L * kPollsPerClockLook);
  EXPECT_GT(polls, 0);
  EXPECT_LE(polls, static_cast<long>(kPollsPerClockLook));
  // And the interval starts again from that look.
  fakeNow += kTerminalLookMicroseconds / 2;
  EXPECT_EQ(PollsUntilDue(throttle, 3L * kPollsPerClockLook), -1);
}

TEST(LookThrottle, TheSystemClockIsMonotonicAndInMicroseconds) {
  const long before = LookThrottle::MonotonicMicroseconds();
  usleep(30000);  // longer than any tick of a coarse clock
  const long after = LookThrottle::MonotonicMicroseconds();
  EXPECT_GE(after - before, 10000);
  EXPECT_LT(after - before, 60000000) << "microseconds, not nanoseconds";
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
