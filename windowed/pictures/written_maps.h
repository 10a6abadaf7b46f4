// The exact maps of the pictures this program has written. A bitmap's name
// holds only the rounded letter code (-0.7 is written "E"), and its info
// file a rounded view; the engine tells the program the very map of every
// picture it finishes, and that is kept here for as long as the file stays
// as it was written.
#pragma once

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/picture/picture_text.h"

/// The maps of the pictures one program wrote. The application object owns
/// one: a run's worker remembers each picture it finishes while the gallery
/// and viewer threads look pictures up, so every member may be called from
/// any thread.
class WrittenMaps {
 public:
  WrittenMaps() = default;
  WrittenMaps(const WrittenMaps&) = delete;
  WrittenMaps& operator=(const WrittenMaps&) = delete;

  /// Remembers that the file at path (as it is on disk now) shows text's
  /// map. A file that cannot be looked at is not remembered.
  void Remember(const std::string& path, const PictureText& text);

  /// The map remembered for the file at path, when the file is still the one
  /// written then (same device and inode, same size and time), by whichever
  /// path it was named when remembered.
  std::optional<PictureText> Find(const std::string& path) const;

 private:
  /// What identifies one version of a file.
  struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;

    bool operator==(const FileStamp& o) const;
  };

  /// The file itself, whatever path names it: the engine's notice gives the
  /// name as it wrote it ("./x.bmp" against its working folder), while the
  /// gallery asks by a cleaned absolute path or through a linked folder.
  using FileKey = std::pair<dev_t, ino_t>;

  struct Entry {
    FileStamp stamp;
    PictureText text;
  };

  static std::optional<FileStamp> StampOf(const std::string& path);
  static FileKey KeyOf(const FileStamp& stamp) { return {stamp.device, stamp.inode}; }

  mutable std::mutex mutex_;
  std::map<FileKey, Entry> maps_;  ///< guarded by mutex_
};
