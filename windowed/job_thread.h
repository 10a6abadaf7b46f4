// One thread that does jobs in turn, for the windows' file reading: the
// user-interface thread posts and never waits. The owner's destructor ends
// it, dropping the jobs not begun and waiting for the one in hand, so a job
// may post its result to its owner (queued) for as long as it runs.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class JobThread {
 public:
  JobThread();
  ~JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  /// Adds job to the end of the queue, or (urgent) to its front.
  void Post(std::function<void()> job, bool urgent = false);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;
};
