// A picture's raw values in a NumPy .npy file beside the picture, its escape
// counts or its smooth positions: an OutputFile, so a file of that name is
// never cut short, and one that was there stays until the values are whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/npy_writer.h"
#include "engine/files/output_file.h"
#include "engine/files/run_log.h"

class NpyFile {
 public:
  /// Starts the values of a height x width grid for name (nothing at all
  /// for an empty name). A file that cannot be created is reported at once.
  NpyFile(const std::string& name, int64_t height, int64_t width, NpyWriter::Values values,
          const MessageSink& messages);
  ~NpyFile();
  NpyFile(const NpyFile&) = delete;
  NpyFile& operator=(const NpyFile&) = delete;

  /// True when values are asked for and none has failed yet.
  bool writing() const { return writer_.has_value() && writer_->ok(); }
  /// Writes row (0 = top) of width counts, in any order; a failure is kept
  /// for Finish, and the picture goes on.
  void Row(int64_t row, const uint8_t* counts);
  /// Writes the next row from the top of width positions, each stored as
  /// the nearest float32.
  void PositionsRow(const double* positions);
  /// Gives the file its name when every row is written; otherwise reports
  /// the failure and removes it. True when there is nothing to write or the
  /// file is whole.
  bool Finish();
  /// Removes the unfinished file without a word (the picture failed).
  void Abandon();
  /// True when a failure of this file has been reported.
  bool Failed() const { return reported_; }

 private:
  /// Keeps the reason of a write the writer found failed (the first).
  void NoteFailure();
  void Report();

  std::string name_;
  const MessageSink& messages_;
  std::optional<OutputFile> file_;
  std::optional<NpyWriter> writer_;
  std::vector<float> narrowed_;  ///< one row of positions as stored
  bool reported_ = false;
};
