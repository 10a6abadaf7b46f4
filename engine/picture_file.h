// An output file of one picture that is either written whole or reported and
// removed: a failed picture never stays on disk looking finished.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

class PictureFile {
 public:
  /// Creates name for writing (truncating it). bitmap: also writes the
  /// headers and palette. Check ok() afterwards.
  PictureFile(const char* name, bool bitmap);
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
  FILE* stream_ = nullptr;
  int error_ = 0;
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

/// Removes the picture being written, if it is a regular file this process
/// created, so that a program ended by a signal leaves no cut-off picture.
/// Async-signal-safe: meant for a handler of a signal that ends the program.
void RemoveUnfinishedPicture();

/// Where a text file stood before an append, so that the append can be taken
/// back.
struct AppendMark {
  bool regular = false;  // the file is a regular file: only such is cut back
  bool created = false;  // the append created it
  off_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

/// Appends text to the file name (an info file). On failure reports it at
/// level 1 and cuts the file back to its length before, so a failed append
/// leaves no partial block. mark, when given, records where the file stood.
bool AppendToTextFile(const char* name, const char* text, AppendMark* mark = nullptr);

/// Takes back a whole append recorded by mark: the file is cut back to its
/// length before, or removed when the append created it. Only the same
/// regular file is touched.
void TakeBackAppend(const char* name, const AppendMark& mark);
