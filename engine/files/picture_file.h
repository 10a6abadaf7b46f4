// An output file of one picture (or matrix, or video) that is either written
// whole or reported: a failed picture never stays on disk looking finished,
// and never takes the place of the file that had its name (OutputFile).
#pragma once

#include <cstdio>
#include <string>

#include "engine/files/output_file.h"
#include "engine/files/run_log.h"

class PictureFile {
 public:
  /// Starts the file for name (OutputFile); a failure is reported to
  /// messages at once. Check ok() afterwards.
  PictureFile(const char* name, const MessageSink& messages);
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  bool ok() const { return file_.ok(); }
  FILE* stream() { return file_.stream(); }
  /// The name the bytes go to until Finish: the part file's, or the name
  /// itself when it is not a regular file and is written in place.
  const std::string& writing() const { return file_.writing(); }
  bool inPlace() const { return file_.inPlace(); }
  /// Notes a write error on the stream, if any, with its reason.
  void CheckStream();
  /// Notes a failure that is not the stream's, such as no memory to render
  /// the picture (error: an errno value, or kNotRegular).
  void Fail(int error) { file_.Fail(error); }
  /// Closes the file and gives it its name. On any failure reports it at
  /// level 1 and returns false: nothing of it is left, and a file that had
  /// the name is as it was.
  bool Finish();
  /// Closes the file and removes it without a word: a whole picture the run
  /// decided not to keep, which never had the name. False when it could not
  /// be removed.
  bool Discard() { return file_.Abandon(); }

 private:
  /// Reports the failure, once.
  void Report();

  std::string name_;
  const MessageSink& messages_;
  OutputFile file_;
  bool reported_ = false;  ///< the failure has been told
};

/// Reports that name could not be written: "Error: could not write NAME -
/// reason" at the normal level (error: an errno value, or kNotRegular).
void ReportWriteFailure(const MessageSink& messages, const char* name, int error);
