#include "engine/map/row_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

/// The bands of one picture in sequence order: band k holds rows
/// height-1-k x rowsPerBand downwards and lives in slot k mod the slot count
/// until its rows have been delivered.
class BandQueue {
 public:
  /// keepsDistances: each band holds squared distances beside its counts.
  BandQueue(int32_t height, int32_t width, int32_t rowsPerBand, int32_t slots, bool keepsDistances,
            const DistanceBandCompute& compute)
      : height_(height), width_(width), rowsPerBand_(rowsPerBand), slots_(slots),
        bands_((height - 1) / rowsPerBand + 1), compute_(compute),
        counts_(static_cast<size_t>(slots) * SlotPixels()),
        distances_(keepsDistances ? static_cast<size_t>(slots) * SlotPixels() : 0),
        ready_(static_cast<size_t>(slots), false) {}

  /// A helper thread: computes bands until none is left or the picture stops.
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopped_ || taken_ >= bands_ || taken_ < delivered_ + slots_; });
      if (stopped_ || taken_ >= bands_) return;
      ComputeNext(lock);
    }
  }

  /// The calling thread: delivers the rows in order, computing the next free
  /// band itself while the band it waits for is still being computed elsewhere.
  bool DeliverAll(const DistanceRowDeliver& deliver) {
    for (int32_t k = 0; k < bands_; ++k) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ready_[Slot(k)]) {
          if (failure_) std::rethrow_exception(failure_);
          if (taken_ < bands_ && taken_ < delivered_ + slots_) {
            ComputeNext(lock);
          } else {
            changed_.wait(lock);
          }
        }
      }
      bool more = true;
      for (int32_t i = 0; more && i < RowsOf(k); ++i) {
        const size_t start = static_cast<size_t>(i) * width_;
        more = deliver(FirstRowOf(k) - i, Counts(k) + start, Distances(k) ? Distances(k) + start : nullptr);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[Slot(k)] = false;
      delivered_ = k + 1;
      stopped_ = stopped_ || !more;
      changed_.notify_all();
      if (!more) return false;
    }
    return true;
  }

  size_t Slot(int32_t k) const { return static_cast<size_t>(k % slots_); }
  int32_t FirstRowOf(int32_t k) const { return height_ - 1 - k * rowsPerBand_; }
  int32_t RowsOf(int32_t k) const { return std::min(rowsPerBand_, FirstRowOf(k) + 1); }
  size_t SlotPixels() const { return static_cast<size_t>(rowsPerBand_) * static_cast<size_t>(width_); }
  uint8_t* Counts(int32_t k) { return counts_.data() + Slot(k) * SlotPixels(); }
  /// Null when the bands keep no distances.
  double* Distances(int32_t k) {
    return distances_.empty() ? nullptr : distances_.data() + Slot(k) * SlotPixels();
  }

  /// Ends the picture early: helpers stop taking bands.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  /// Takes the next band, computes it without the lock and marks it ready.
  /// A band that fails (out of memory for its working room) stops the
  /// picture; the failure is thrown again on the delivering thread, as a
  /// helper thread must not end the process with it.
  void ComputeNext(std::unique_lock<std::mutex>& lock) {
    const int32_t k = taken_++;
    lock.unlock();
    try {
      compute_(FirstRowOf(k), RowsOf(k), Counts(k), Distances(k));
    } catch (...) {
      lock.lock();
      if (!failure_) failure_ = std::current_exception();
      stopped_ = true;
      changed_.notify_all();
      return;
    }
    lock.lock();
    ready_[Slot(k)] = true;
    changed_.notify_all();
  }

  const int32_t height_, width_, rowsPerBand_, slots_, bands_;
  const DistanceBandCompute& compute_;
  std::vector<uint8_t> counts_;
  std::vector<double> distances_;
  std::vector<bool> ready_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int32_t taken_ = 0;      // bands handed to a thread so far
  int32_t delivered_ = 0;  // bands delivered so far
  bool stopped_ = false;
  std::exception_ptr failure_;  // the first band that failed, if any
};

}  // namespace

int32_t RenderThreadCount(int32_t setting) {
  if (setting > 0) return std::min(setting, kMaxRenderThreads);
  const unsigned processors = std::thread::hardware_concurrency();
  if (processors == 0) return 1;
  return static_cast<int32_t>(std::min(processors, static_cast<unsigned>(kMaxRenderThreads)));
}

namespace {

/// The pipeline behind both entries.
bool RunBands(int32_t height, int32_t width, int32_t threads, int32_t rowsPerBand, bool keepsDistances,
              const DistanceBandCompute& compute, const DistanceRowDeliver& deliver) {
  if (height <= 0) return true;
  width = std::max(width, 0);
  rowsPerBand = std::clamp(rowsPerBand, 1, height);
  const int32_t bands = (height - 1) / rowsPerBand + 1;
  threads = std::clamp(threads, 1, std::min(bands, kMaxRenderThreads));
  BandQueue queue(height, width, rowsPerBand, threads == 1 ? 1 : threads * kBandsPerThread, keepsDistances,
                  compute);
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
  bool complete = false;
  try {
    complete = queue.DeliverAll(deliver);
  } catch (...) {
    queue.Stop();
    for (std::thread& helper : helpers) helper.join();
    throw;
  }
  for (std::thread& helper : helpers) helper.join();
  return complete;
}

}  // namespace

bool ComputeRowsBottomUp(int32_t height, int32_t width, int32_t threads, int32_t rowsPerBand,
                         const BandCompute& compute, const RowDeliver& deliver) {
  return RunBands(
      height, width, threads, rowsPerBand, false,
      [&](int32_t firstRow, int32_t rows, uint8_t* counts, double*) { compute(firstRow, rows, counts); },
      [&](int32_t row, const uint8_t* counts, const double*) { return deliver(row, counts); });
}

bool ComputeRowsAndDistancesBottomUp(int32_t height, int32_t width, int32_t threads, int32_t rowsPerBand,
                                     const DistanceBandCompute& compute, const DistanceRowDeliver& deliver) {
  return RunBands(height, width, threads, rowsPerBand, true, compute, deliver);
}
