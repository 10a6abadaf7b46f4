#include "windowed/parameters/whole_file.h"

#include <unistd.h>

#include <cerrno>

#include "engine/files/output_file.h"

namespace {

/// Writes all of bytes to fd.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  return WriteWholeFileWith(path, [&bytes](int fd) { return WriteAll(fd, bytes); });
}

bool WriteWholeFileWith(const std::string& path, const std::function<bool(int fd)>& write) {
  OutputFile file(path, Sync::kAlways);
  if (!file.ok()) return false;
  if (!write(file.descriptor())) {
    file.Abandon();
    return false;
  }
  return file.Finish();
}
