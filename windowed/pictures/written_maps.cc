#include "windowed/pictures/written_maps.h"

bool WrittenMaps::FileStamp::operator==(const FileStamp& o) const {
  return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
         modified.tv_nsec == o.modified.tv_nsec;
}

std::optional<WrittenMaps::FileStamp> WrittenMaps::StampOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

void WrittenMaps::Remember(const std::string& path, const PictureText& text) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return;
  std::lock_guard<std::mutex> lock(mutex_);
  maps_.insert_or_assign(KeyOf(*stamp), Entry{*stamp, text});
}

std::optional<PictureText> WrittenMaps::Find(const std::string& path) const {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  // A file written again since (or a new file given the old one's inode)
  // differs in size or time: its map is no longer known.
  const auto found = maps_.find(KeyOf(*stamp));
  if (found == maps_.end() || !(found->second.stamp == *stamp)) return std::nullopt;
  return found->second.text;
}
