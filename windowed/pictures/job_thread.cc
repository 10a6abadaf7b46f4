/*
 * Runs posted jobs one after another on a single thread, which sleeps while the queue is empty;
 * the lock guards the queue and ending_ but is released while a job runs, so others can post or
 * clear meanwhile.
 */
#include "windowed/pictures/job_thread.h"

#include <utility>

JobThread::JobThread() : thread_([this] { Run(); }) {}

JobThread::~JobThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    jobs_.clear();
    cancelled_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void JobThread::Post(std::function<void()> job, bool urgent) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (urgent) {
      jobs_.push_front(std::move(job));
    } else {
      jobs_.push_back(std::move(job));
    }
  }
  wake_.notify_one();
}

void JobThread::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.clear();
  cancelled_ = true;
}

void JobThread::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      // Tested before the queue is read, so a job posted while the thread is ending never starts.
      if (ending_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Under the lock: a Clear after this is one the new job must hear.
      cancelled_ = false;
    }
    job();
  }
}
