// The thumbnails kept for the galleries: found by their key until the cache
// is full, then dropped all at once, so memory stays bounded.
#include "windowed/picture_windows/thumbnail_cache.h"

#include <gtest/gtest.h>

#include "windowed/picture_windows/thumbnail_worker.h"

namespace {

std::shared_ptr<const Thumbnail> ThumbnailOf(const QString& path) {
  auto thumbnail = std::make_shared<Thumbnail>();
  thumbnail->path = path;
  return thumbnail;
}

QString KeyNumber(qsizetype i) { return QStringLiteral("/pictures/%1.png").arg(i); }

TEST(ThumbnailCacheTest, AThumbnailIsFoundByItsKeyOnly) {
  ThumbnailCache cache;
  EXPECT_EQ(cache.Find("a"), nullptr);
  const auto a = ThumbnailOf("a");
  cache.Keep("a", a);
  EXPECT_EQ(cache.Find("a"), a);
  EXPECT_EQ(cache.Find("b"), nullptr);
  // Kept again under its key: the newer one.
  const auto newer = ThumbnailOf("a");
  cache.Keep("a", newer);
  EXPECT_EQ(cache.Find("a"), newer);
  // Another cache keeps its own.
  EXPECT_EQ(ThumbnailCache().Find("a"), nullptr);
}

TEST(ThumbnailCacheTest, AFullCacheStartsAgain) {
  ThumbnailCache cache;
  for (qsizetype i = 0; i < ThumbnailCache::kMostKept; ++i)
    cache.Keep(KeyNumber(i), ThumbnailOf(KeyNumber(i)));
  ASSERT_NE(cache.Find(KeyNumber(0)), nullptr);
  ASSERT_NE(cache.Find(KeyNumber(ThumbnailCache::kMostKept - 1)), nullptr);
  const auto last = ThumbnailOf(KeyNumber(ThumbnailCache::kMostKept));
  cache.Keep(KeyNumber(ThumbnailCache::kMostKept), last);
  EXPECT_EQ(cache.Find(KeyNumber(0)), nullptr);
  EXPECT_EQ(cache.Find(KeyNumber(ThumbnailCache::kMostKept - 1)), nullptr);
  EXPECT_EQ(cache.Find(KeyNumber(ThumbnailCache::kMostKept)), last);
}

}  // namespace
