#include "windowed/written_maps.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace {

/// What identifies one version of a file.
struct FileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  struct timespec modified;

  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

struct Entry {
  FileStamp stamp;
  PictureText text;
};

std::mutex mapsMutex;
std::map<std::string, Entry>& Maps() {
  static std::map<std::string, Entry> maps;
  return maps;
}

}  // namespace

void RememberWrittenMap(const std::string& path, const PictureText& text) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return;
  std::lock_guard<std::mutex> lock(mapsMutex);
  Maps().insert_or_assign(path, Entry{*stamp, text});
}

std::optional<PictureText> WrittenMap(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return std::nullopt;
  std::lock_guard<std::mutex> lock(mapsMutex);
  const auto found = Maps().find(path);
  if (found == Maps().end() || !(found->second.stamp == *stamp)) return std::nullopt;
  return found->second.text;
}

void ForgetWrittenMaps() {
  std::lock_guard<std::mutex> lock(mapsMutex);
  Maps().clear();
}
