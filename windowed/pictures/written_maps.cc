#include "windowed/pictures/written_maps.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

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

/// The file itself, whatever path names it: the engine's notice gives the
/// name as it wrote it ("./x.bmp" against its working folder), while the
/// gallery asks by a cleaned absolute path or through a linked folder.
using FileKey = std::pair<dev_t, ino_t>;

FileKey KeyOf(const FileStamp& stamp) { return {stamp.device, stamp.inode}; }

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
std::map<FileKey, Entry>& Maps() {
  static std::map<FileKey, Entry> maps;
  return maps;
}

}  // namespace

void RememberWrittenMap(const std::string& path, const PictureText& text) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return;
  std::lock_guard<std::mutex> lock(mapsMutex);
  Maps().insert_or_assign(KeyOf(*stamp), Entry{*stamp, text});
}

std::optional<PictureText> WrittenMap(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return std::nullopt;
  std::lock_guard<std::mutex> lock(mapsMutex);
  // A file written again since (or a new file given the old one's inode)
  // differs in size or time: its map is no longer known.
  const auto found = Maps().find(KeyOf(*stamp));
  if (found == Maps().end() || !(found->second.stamp == *stamp)) return std::nullopt;
  return found->second.text;
}

void ForgetWrittenMaps() {
  std::lock_guard<std::mutex> lock(mapsMutex);
  Maps().clear();
}
