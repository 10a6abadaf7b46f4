// One thread that does jobs in turn, for the windows' file reading: the
// user-interface thread posts and never waits. The owner's destructor ends
// it, dropping the jobs not begun and stopping the one in hand, so a job
// may post its result to its owner (queued) for as long as it runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class JobThread {
 public:
  JobThread();
  /// Drops the jobs not begun, tells the one in hand to stop (Cancelled())
  /// and waits for it to return.
  ~JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  /// Adds job to the end of the queue, or (urgent) to its front.
  void Post(std::function<void()> job, bool urgent = false);
  /// Drops the jobs not begun and tells the one in hand to stop; the jobs
  /// posted after this run as usual.
  void Clear();
  /// For the job in hand, from its own thread: whether it should stop now
  /// (its results are no longer wanted). A long job asks between steps.
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  /// Set by Clear and the end; cleared (under the lock) as each job starts.
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};
