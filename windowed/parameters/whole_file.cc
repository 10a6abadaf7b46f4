#include "windowed/parameters/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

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

/// Writes in place, for what is not a regular file.
bool WriteInPlace(const std::string& path, const std::function<bool(int fd)>& write) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd);
  return close(fd) == 0 && written;
}

/// The file a path names, with its links followed; the path itself when it
/// names nothing yet.
std::string FileBehind(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  return WriteWholeFileWith(path, [&bytes](int fd) { return WriteAll(fd, bytes); });
}

bool WriteWholeFileWith(const std::string& path, const std::function<bool(int fd)>& write) {
  const std::string target = FileBehind(path);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(target, write);

  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // The new file is made with the mode a plain create would give, so the
  // umask applies; an existing file's permissions are copied over after.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = folder + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = write(fd) && fsync(fd) == 0;  // on disk before it takes the name
  if (ok && exists) ok = fchmod(fd, existing.st_mode & 07777) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}
