/*
 * Looks thumbnails up and stores them in one hash, both under the same lock.
 */
#include "windowed/picture_windows/thumbnail_cache.h"

#include <utility>

std::shared_ptr<const Thumbnail> ThumbnailCache::Find(const QString& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thumbnails_.value(key);
}

void ThumbnailCache::Keep(const QString& key, std::shared_ptr<const Thumbnail> thumbnail) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The size is tested before the insert, so the hash holds at most kMostKept.
  if (thumbnails_.size() >= kMostKept) thumbnails_.clear();
  thumbnails_.insert(key, std::move(thumbnail));
}
