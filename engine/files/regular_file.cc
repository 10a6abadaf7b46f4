#include "engine/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool RegularFile::Refused(mode_t mode) {
  if (S_ISREG(mode)) return false;
  notRegular_ = true;
  folder_ = S_ISDIR(mode);
  // In the system's style of reasons.
  error_ = folder_ ? strerror(EISDIR) : "Not a regular file";
  return true;
}

RegularFile::RegularFile(const std::string& path) {
  // Looked at by name first, so that a device or a pipe is never opened.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    error_ = strerror(errno);
    return;
  }
  if (Refused(info.st_mode)) return;
  // Non-blocking in case the name now stands for a pipe after all; the
  // second look settles what was opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error_ = strerror(errno);
    return;
  }
  bool usable = fstat(fd, &info) == 0;
  if (!usable) error_ = strerror(errno);
  usable = usable && !Refused(info.st_mode);
  // A regular file is then read as any other: a read that could fail with
  // EAGAIN would only surprise the readers.
  const int flags = usable ? fcntl(fd, F_GETFL) : -1;
  if (usable && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    error_ = strerror(errno);
    usable = false;
  }
  if (!usable) {
    close(fd);
    return;
  }
  descriptor_ = fd;
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

FILE* RegularFile::ReleaseToStream() {
  if (descriptor_ < 0) return nullptr;
  FILE* stream = fdopen(descriptor_, "rb");
  if (stream == nullptr) {
    error_ = strerror(errno);
    return nullptr;
  }
  descriptor_ = -1;
  return stream;
}

int RegularFile::ReleaseDescriptor() {
  const int fd = descriptor_;
  descriptor_ = -1;
  return fd;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}
