// Outside input, opened safely: a file named by a user or by a picture is
// read only when it is a regular file, and opening it never waits (a pipe
// nobody writes to) nor acts (a device). And the one test of whether two
// names are the same file, which keeps a run from writing over its source.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

/// A regular file open for reading, or why none is: the descriptor is closed
/// when this ends, unless it was handed to a stream.
class RegularFile {
 public:
  /// Looks at path before it opens it (only a regular file is opened, and
  /// without waiting), then looks again at what was opened: a name that
  /// changed in between cannot slip a pipe or a device in.
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool ok() const { return descriptor_ >= 0; }
  /// The open descriptor, blocking as usual; -1 when not ok().
  int descriptor() const { return descriptor_; }
  /// When not ok(): the system's reason ("No such file or directory", "Is a
  /// directory"), or "Not a regular file".
  const std::string& error() const { return error_; }
  /// When not ok(): the name stands for something that is not a regular
  /// file (a folder, a pipe, a device), not for nothing at all.
  bool notRegular() const { return notRegular_; }
  bool folder() const { return folder_; }
  /// Hands the descriptor to a stdio stream for reading, which the caller
  /// closes with fclose; null (and error() says why) when there is none.
  FILE* ReleaseToStream();
  /// Hands the descriptor to the caller, who closes it; -1 when none.
  int ReleaseDescriptor();

 private:
  /// Notes why a file of this mode is refused; false for a regular file.
  bool Refused(mode_t mode);

  int descriptor_ = -1;
  std::string error_;
  bool notRegular_ = false;
  bool folder_ = false;
};

/// True when both names stand for one existing file (the same device and
/// inode, through any links); false when either is empty or missing.
bool SameFile(const std::string& a, const std::string& b);
