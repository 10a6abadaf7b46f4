#include "windowed/parameters/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

SmallFile Refused(std::string error) {
  SmallFile refused;
  refused.error = std::move(error);
  return refused;
}

/// Why a file of this mode is not read, in the system's style of reasons;
/// nothing for a regular file.
const char* KindRefused(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  return S_ISDIR(mode) ? strerror(EISDIR) : "Not a regular file";
}

/// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes) {
  // Looked at by name first, so that a device or a pipe is never opened.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Refused(strerror(errno));
  if (const char* kind = KindRefused(info.st_mode)) return Refused(kind);

  // Non-blocking in case the name now stands for a pipe after all; the
  // second look settles what was opened.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return Refused(strerror(errno));
  if (fstat(file.get(), &info) != 0) return Refused(strerror(errno));
  if (const char* kind = KindRefused(info.st_mode)) return Refused(kind);

  // One byte past the bound tells a file that is too large, whatever its
  // size said a moment ago.
  SmallFile result;
  char chunk[4096];
  while (result.text.size() <= maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes + 1 - result.text.size());
    const ssize_t got = read(file.get(), chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refused(strerror(errno));
    if (got == 0) break;
    result.text.append(chunk, static_cast<size_t>(got));
  }
  if (result.text.size() > maxBytes) return Refused("Larger than " + std::to_string(maxBytes) + " bytes");
  result.read = true;
  return result;
}
