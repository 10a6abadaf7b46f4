// The one piece of work a save dialog does at a time (a picture, a video),
// on a thread of its own, and the stop its Cancel asks for. The work polls
// Stopping() and tells the dialog through the event queue when it has ended;
// the dialog then calls Finish. A job still running when its dialog goes is
// stopped and waited for.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

class DialogJob {
 public:
  DialogJob() = default;
  DialogJob(const DialogJob&) = delete;
  DialogJob& operator=(const DialogJob&) = delete;
  ~DialogJob() {
    Stop();
    Finish();
  }

  /// Starts work on a thread of its own; nothing when a job is running.
  void Start(std::function<void()> work) {
    if (Running()) return;
    stop_ = false;
    thread_ = std::thread(std::move(work));
  }
  /// Started and not yet finished.
  bool Running() const { return thread_.joinable(); }
  /// Asks the work to stop; it ends at its next poll.
  void Stop() { stop_ = true; }
  /// Whether a stop was asked of the job started last.
  bool Stopping() const { return stop_.load(); }
  /// Waits for the work to end.
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
