// The job thread's ends: its owner going away, or a new folder, does not
// wait for the jobs queued, and the job in hand hears that it should stop.
#include "windowed/pictures/job_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

/// Long enough for any loaded machine; only a fault waits this long.
constexpr auto kLongWait = std::chrono::seconds(60);

/// A job that starts, says so, and then runs until told to stop (or the
/// long wait is over): what a read of a huge picture looks like.
struct EndlessJob {
  std::promise<void> started;
  std::atomic<bool> sawCancel{false};

  std::function<void()> For(JobThread& jobs) {
    return [this, &jobs] {
      started.set_value();
      const auto deadline = std::chrono::steady_clock::now() + kLongWait;
      while (!jobs.Cancelled() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      sawCancel = jobs.Cancelled();
    };
  }
};

TEST(JobThreadTest, TheEndStopsTheJobInHandAndDropsTheQueue) {
  EndlessJob endless;
  std::atomic<int> queuedRan{0};
  {
    JobThread jobs;
    jobs.Post(endless.For(jobs));
    for (int i = 0; i < 3; ++i) jobs.Post([&] { ++queuedRan; });
    ASSERT_EQ(endless.started.get_future().wait_for(kLongWait), std::future_status::ready);
  }
  EXPECT_TRUE(endless.sawCancel);
  EXPECT_EQ(queuedRan, 0);
}

TEST(JobThreadTest, ClearStopsTheJobInHandDropsTheQueueAndLaterJobsRun) {
  JobThread jobs;
  EndlessJob endless;
  std::atomic<int> droppedRan{0};
  jobs.Post(endless.For(jobs));
  for (int i = 0; i < 3; ++i) jobs.Post([&] { ++droppedRan; });
  ASSERT_EQ(endless.started.get_future().wait_for(kLongWait), std::future_status::ready);
  jobs.Clear();
  // Posted after the clearing: runs, and is not told to stop.
  std::promise<bool> later;
  jobs.Post([&] { later.set_value(jobs.Cancelled()); });
  std::future<bool> laterDone = later.get_future();
  ASSERT_EQ(laterDone.wait_for(kLongWait), std::future_status::ready);
  EXPECT_FALSE(laterDone.get());
  EXPECT_TRUE(endless.sawCancel);
  EXPECT_EQ(droppedRan, 0);
}

TEST(JobThreadTest, UrgentJobsGoFirst) {
  JobThread jobs;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<int> order;  // written by the job thread only
  std::promise<void> done;
  jobs.Post([released] { released.wait(); });
  jobs.Post([&] { order.push_back(1); });
  jobs.Post([&] { order.push_back(2); }, true);
  jobs.Post([&] { done.set_value(); });
  release.set_value();
  ASSERT_EQ(done.get_future().wait_for(kLongWait), std::future_status::ready);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

}  // namespace
