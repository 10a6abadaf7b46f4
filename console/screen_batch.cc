/*
 * Add collects texts in queued_, and a writer thread swaps them out and writes them, so callers
 * seldom wait for the stream itself. mutex_ guards the queue and the flags, writeMutex_ the
 * stream; where both are held, writeMutex_ is taken first. Finish stops the thread and writes what
 * is left, after which Add writes directly.
 */
#include "console/screen_batch.h"

#include <cstring>
#include <system_error>

void ScreenBatch::Add(const char* text) {
  const size_t length = strlen(text);
  std::unique_lock<std::mutex> lock(mutex_);
  if (!finished_ && !started_) {
    started_ = true;
    try {
      writer_ = std::thread([this] { WriterLoop(); });
    } catch (const std::system_error&) {
      finished_ = true;  // no writer: every text is written at once
    }
  }
  if (finished_) {
    // mutex_ is released before writeMutex_ is taken: WriteQueued takes them in the other order,
    // and holding both here could deadlock.
    lock.unlock();
    std::lock_guard<std::mutex> writing(writeMutex_);
    fwrite(text, 1, length, out_);
    fflush(out_);
    return;
  }
  if (!queued_.empty() && queued_.size() + length > kScreenBatchSize) {
    urgent_ = true;
    wake_.notify_one();
    // An empty queue takes a text of any size; otherwise one of 196608 bytes, over the 65536
    // limit, would wait forever.
    room_.wait(lock, [&] { return queued_.empty() || queued_.size() + length <= kScreenBatchSize; });
  }
  const bool first = queued_.empty();
  if (first) oldest_ = std::chrono::steady_clock::now();
  queued_.append(text, length);
  if (queued_.size() >= kScreenBatchSize) urgent_ = true;
  // The writer sleeps until a first text arrives, then until its deadline:
  // later texts need not wake it.
  if (first || urgent_) wake_.notify_one();
}

void ScreenBatch::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
    if (queued_.empty()) return;  // stopping, nothing left
    wake_.wait_until(lock, oldest_ + kMostScreenDelay, [&] { return stopping_ || urgent_; });
    lock.unlock();
    WriteQueued();
    lock.lock();
  }
}

void ScreenBatch::WriteQueued() {
  std::lock_guard<std::mutex> writing(writeMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap lets the slow write below run on writing_ without mutex_, while Add fills queued_.
    writing_.swap(queued_);
    queued_.clear();
    urgent_ = false;
    room_.notify_all();
  }
  if (writing_.empty()) return;
  fwrite(writing_.data(), 1, writing_.size(), out_);
  fflush(out_);
  writing_.clear();
}

void ScreenBatch::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return;
    stopping_ = true;
    wake_.notify_one();
  }
  if (writer_.joinable()) writer_.join();
  WriteQueued();
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
}
