// Lists a folder's pictures and makes their thumbnails on a thread of its
// own, newest first, so that a folder of thousands opens at once and fills
// in. Thumbnails are kept in the cache it is handed, keyed by path, time and
// size, so a file seen before is not read again.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/picture_info.h"

class ThumbnailCache;
class WrittenMaps;

/// What the gallery shows of one file.
struct Thumbnail {
  QString path;
  PictureInfo info;
  QImage image;  ///< at most edge x edge; null when unreadable
  QSize size;    ///< the picture's own size
};

/// A file of a listed folder.
struct ListedFile {
  QString path;
  QDateTime modified;
};

class ThumbnailWorker : public QObject {
  Q_OBJECT

 public:
  /// edge: the longest side of a thumbnail, in pixels. cache: where the
  /// thumbnails made are kept and looked for first (null: none kept);
  /// writtenMaps: the exact maps of bitmaps this program wrote (null: none
  /// known). Both are read on the worker's thread, and outlive the worker.
  ThumbnailWorker(int edge, ThumbnailCache* cache, const WrittenMaps* writtenMaps, QObject* parent = nullptr);

  /// Lists folder's image files, newest first; Listed follows, with the
  /// number returned. The thumbnails not yet made are dropped (and the one
  /// being made is stopped) first: they belong to an earlier listing.
  quint64 List(const QString& folder);
  /// Makes the thumbnail of path; Made follows. urgent: before the files
  /// already waiting (a picture just written).
  void Make(const QString& path, bool urgent);

  /// Whether a name is one the gallery shows: an image format Qt reads.
  /// Any thread.
  bool IsPictureName(const QString& name) const;

 signals:
  /// listing: the number List returned; problem: empty, or why the folder
  /// could not be read.
  void Listed(quint64 listing, const QString& folder, const QList<ListedFile>& files, const QString& problem);
  void Made(std::shared_ptr<const Thumbnail> thumbnail);

 private:
  std::shared_ptr<const Thumbnail> Read(const QString& path) const;

  const int edge_;
  ThumbnailCache* const cache_;
  const WrittenMaps* const writtenMaps_;
  /// The suffixes of the image formats Qt reads (lower case): asked of Qt's
  /// plugins once, when the worker is made.
  const QSet<QString> formats_;
  quint64 listing_ = 0;  // user-interface thread only
  JobThread jobs_;       // last: ended first
};

/// The thumbnail of the file at path, read there and then: what the worker
/// does for each file it finds in no cache. writtenMaps: as for
/// ReadPictureInfo. stop, when given, is asked between blocks read: once it
/// says so the file reads as unreadable, and the result is to be dropped.
std::shared_ptr<const Thumbnail> ReadThumbnail(const QString& path, int edge, const WrittenMaps* writtenMaps,
                                               const std::function<bool()>& stop = {});
