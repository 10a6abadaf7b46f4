// Reading a file that is small by nature, whole, in a way that cannot be
// made to fill memory or hang: only a regular file is read, and no more than
// a bound. A huge file, a device without end (/dev/zero), a folder or a pipe
// that nobody writes to is refused at once with a reason.
#pragma once

#include <cstddef>
#include <string>

/// What ReadSmallFile found: the whole text, or why there is none.
struct SmallFile {
  bool read = false;  ///< text holds the whole file
  std::string text;
  /// When not read: the system's reason ("No such file or directory"), or
  /// "Not a regular file" or "Larger than N bytes".
  std::string error;
};

/// Reads the regular file at path when it holds at most maxBytes bytes.
/// Never reads more than maxBytes + 1 bytes, and never opens what is not a
/// regular file (opening a device can act by itself) nor waits on one.
SmallFile ReadSmallFile(const std::string& path, size_t maxBytes);
