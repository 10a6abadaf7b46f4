#include "engine/row_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

/// The rows of one picture in sequence order: sequence k is row height-1-k
/// and lives in slot k mod the slot count until it has been delivered.
class RowQueue {
 public:
  RowQueue(int32_t height, int32_t width, int32_t slots, const RowCompute& compute)
      : height_(height), width_(width), slots_(slots), compute_(compute),
        counts_(static_cast<size_t>(slots) * static_cast<size_t>(width)),
        ready_(static_cast<size_t>(slots), false) {}

  /// A helper thread: computes rows until none is left or the picture stops.
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopped_ || taken_ >= height_ || taken_ < delivered_ + slots_; });
      if (stopped_ || taken_ >= height_) return;
      ComputeNext(lock);
    }
  }

  /// The calling thread: delivers the rows in order, computing the next free
  /// one itself while the row it waits for is still being computed elsewhere.
  bool DeliverAll(const RowDeliver& deliver) {
    for (int64_t k = 0; k < height_; ++k) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ready_[Slot(k)]) {
          if (taken_ < height_ && taken_ < delivered_ + slots_) {
            ComputeNext(lock);
          } else {
            changed_.wait(lock);
          }
        }
      }
      const bool more = deliver(RowOf(k), Counts(k));
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[Slot(k)] = false;
      delivered_ = k + 1;
      stopped_ = !more;
      changed_.notify_all();
      if (!more) return false;
    }
    return true;
  }

 private:
  size_t Slot(int64_t k) const { return static_cast<size_t>(k % slots_); }
  int32_t RowOf(int64_t k) const { return static_cast<int32_t>(height_ - 1 - k); }
  uint8_t* Counts(int64_t k) { return counts_.data() + Slot(k) * static_cast<size_t>(width_); }

  /// Takes the next row, computes it without the lock and marks it ready.
  void ComputeNext(std::unique_lock<std::mutex>& lock) {
    const int64_t k = taken_++;
    lock.unlock();
    compute_(RowOf(k), Counts(k));
    lock.lock();
    ready_[Slot(k)] = true;
    changed_.notify_all();
  }

  const int32_t height_, width_, slots_;
  const RowCompute& compute_;
  std::vector<uint8_t> counts_;
  std::vector<bool> ready_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t taken_ = 0;      // rows handed to a thread so far
  int64_t delivered_ = 0;  // rows delivered so far
  bool stopped_ = false;
};

}  // namespace

int32_t RenderThreadCount(int32_t setting) {
  if (setting > 0) return std::min(setting, kMaxRenderThreads);
  const unsigned processors = std::thread::hardware_concurrency();
  if (processors == 0) return 1;
  return static_cast<int32_t>(std::min(processors, static_cast<unsigned>(kMaxRenderThreads)));
}

bool ComputeRowsBottomUp(int32_t height, int32_t width, int32_t threads, const RowCompute& compute,
                         const RowDeliver& deliver) {
  if (height <= 0) return true;
  threads = std::min({threads, height, kMaxRenderThreads});
  if (threads <= 1) {
    std::vector<uint8_t> counts(static_cast<size_t>(width > 0 ? width : 0));
    for (int32_t r = height - 1; r >= 0; --r) {
      compute(r, counts.data());
      if (!deliver(r, counts.data())) return false;
    }
    return true;
  }
  RowQueue queue(height, width > 0 ? width : 0, threads * kRowsPerThread, compute);
  std::vector<std::thread> helpers;
  for (int32_t t = 1; t < threads; ++t) {
    // A thread the system refuses is no failure: the caller computes too,
    // so the picture only takes longer.
    try {
      helpers.emplace_back([&queue] { queue.Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  const bool complete = queue.DeliverAll(deliver);
  for (std::thread& helper : helpers) helper.join();
  return complete;
}
