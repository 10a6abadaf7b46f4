// An output file of one picture that is either written whole or reported and
// removed: a failed picture never stays on disk looking finished.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

#include "engine/run_log.h"

/// Files that can be marked unfinished at once.
constexpr int kMostUnfinishedFiles = 4;

/// Marks a regular file being written, so that RemoveUnfinishedFiles removes
/// it while it is marked; unmarked by Clear or when destroyed. At most
/// kMostUnfinishedFiles are marked at once (a picture and its raw values);
/// a file beyond, or with a name too long to keep, is not marked.
class UnfinishedMark {
 public:
  UnfinishedMark() = default;
  ~UnfinishedMark() { Clear(); }
  UnfinishedMark(const UnfinishedMark&) = delete;
  UnfinishedMark& operator=(const UnfinishedMark&) = delete;

  /// Marks name, the regular file on device and inode (replacing any mark).
  void Mark(const std::string& name, dev_t device, ino_t inode);
  /// The file is finished, renamed or removed: nothing to remove any more.
  void Clear();

 private:
  int slot_ = -1;
};

class PictureFile {
 public:
  /// Creates name for writing (truncating it); a failure is reported to
  /// messages at once. Check ok() afterwards.
  PictureFile(const char* name, const MessageSink& messages);
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  bool ok() const { return stream_ != nullptr && error_ == 0; }
  FILE* stream() const { return stream_; }
  /// Notes a write error on the stream, if any, with its reason.
  void CheckStream();
  /// Notes a failure that is not the stream's, such as no memory to render
  /// the picture (error: an errno value).
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }
  /// Closes the file. On any failure reports it at level 1, removes the
  /// partial file (only a regular file this call created or truncated) and
  /// returns false.
  bool Finish();

 private:
  void Report() const;
  void RemoveIfOurs() const;

  std::string name_;
  const MessageSink& messages_;
  FILE* stream_ = nullptr;
  int error_ = 0;
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  UnfinishedMark unfinished_;
};

/// Removes every file marked unfinished that is still the regular file this
/// process created, so that a program ended by a signal leaves no cut-off
/// picture or raw values. Async-signal-safe: meant for a handler of a signal
/// that ends the program.
void RemoveUnfinishedFiles();

/// Reports that name could not be written: "Error: could not write NAME -
/// reason" at the normal level.
void ReportWriteFailure(const MessageSink& messages, const char* name, int error);

/// True when name is still the regular file on device and inode: never a
/// device such as /dev/full, nor a file that took the name since.
bool StillOurs(const char* name, dev_t device, ino_t inode);
