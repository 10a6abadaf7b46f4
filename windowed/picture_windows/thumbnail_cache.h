// The thumbnails made so far, kept in memory for the life of the program, so
// that a gallery opened again, or another folder's gallery showing the same
// files, shows them at once instead of reading every file again.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

struct Thumbnail;

/// Thumbnails by key (the worker's: path, time, size and edge of the file).
/// The application object owns one for all its galleries; their workers keep
/// and find thumbnails on their own threads, so every member may be called
/// from any thread.
class ThumbnailCache {
 public:
  ThumbnailCache() = default;
  ThumbnailCache(const ThumbnailCache&) = delete;
  ThumbnailCache& operator=(const ThumbnailCache&) = delete;

  /// The thumbnail kept under key; null when none is.
  std::shared_ptr<const Thumbnail> Find(const QString& key) const;
  /// Keeps thumbnail under key. Once kMostKept are kept, all are dropped
  /// first: memory stays bounded however many folders are looked at.
  void Keep(const QString& key, std::shared_ptr<const Thumbnail> thumbnail);

  /// About 60 KB each: some 600 MB at most before it starts again.
  static constexpr qsizetype kMostKept = 10000;

 private:
  mutable std::mutex mutex_;
  QHash<QString, std::shared_ptr<const Thumbnail>> thumbnails_;  ///< guarded by mutex_
};
