// Screen text gathered and written in batches: a random run sends three
// messages for every set it draws, and one write and flush per message would
// cost more than the search itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

/// The longest a text waits in the batch before it is written.
constexpr std::chrono::milliseconds kMostScreenDelay{20};
/// Bytes gathered before a batch is written at once, without waiting.
constexpr size_t kScreenBatchSize = 65536;

/// Texts for one stream, written in order by a writer thread no later than
/// kMostScreenDelay after the first of them arrived, or at once when
/// kScreenBatchSize bytes are waiting. Adding is cheap (a copy under a lock);
/// only a full batch makes it wait for the stream.
class ScreenBatch {
 public:
  explicit ScreenBatch(FILE* out) : out_(out) {}
  ~ScreenBatch() { Finish(); }
  ScreenBatch(const ScreenBatch&) = delete;
  ScreenBatch& operator=(const ScreenBatch&) = delete;

  /// Queues text for the stream; starts the writer thread on first use.
  void Add(const char* text);
  /// Writes everything queued, flushes and stops the writer. Texts added
  /// later are written and flushed at once.
  void Finish();

 private:
  void WriterLoop();
  /// Takes what is queued and writes it; writes keep the order of taking.
  void WriteQueued();

  FILE* const out_;
  std::mutex mutex_;       // guards everything below but the stream
  std::mutex writeMutex_;  // held while the stream is written; taken first
  std::condition_variable wake_, room_;
  std::string queued_, writing_;
  std::chrono::steady_clock::time_point oldest_;
  std::thread writer_;
  bool started_ = false, stopping_ = false, finished_ = false, urgent_ = false;
};
