// A picture's raw escape counts in a NumPy .npy file beside the picture:
// written under a name of its own and renamed to the one asked for only
// when whole, so a file of that name is never cut short.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/npy_writer.h"
#include "engine/run_log.h"

class CountsFile {
 public:
  /// Starts the counts of a height x width grid for name (nothing at all for
  /// an empty name). A file that cannot be created is reported at once.
  CountsFile(const std::string& name, int64_t height, int64_t width, const MessageSink& messages);
  ~CountsFile();
  CountsFile(const CountsFile&) = delete;
  CountsFile& operator=(const CountsFile&) = delete;

  /// True when counts are asked for and none has failed yet.
  bool writing() const { return writer_.has_value() && writer_->ok(); }
  /// Writes row (0 = top) of width counts, in any order; a failure is kept
  /// for Finish, and the picture goes on.
  void Row(int64_t row, const uint8_t* counts);
  /// Gives the file its name when every row is written; otherwise reports
  /// the failure and removes it. True when there is nothing to write or the
  /// file is whole.
  bool Finish();
  /// Removes the unfinished file without a word (the picture failed).
  void Abandon();

 private:
  std::string name_;
  std::string partName_;
  const MessageSink& messages_;
  FILE* stream_ = nullptr;
  std::optional<NpyWriter> writer_;
};
